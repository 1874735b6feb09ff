#!/usr/bin/env python3
"""The comparison line of bench/tablewalk_compare.py says which of the two is faster."""
import contextlib, importlib.util, io, os, unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      '..', '..', 'bench', 'tablewalk_compare.py')


def compare_line(ours_seconds, peer_seconds):
    """The line compare() prints when every run of ours and of the peer takes those times."""
    spec = importlib.util.spec_from_file_location('tablewalk_compare', SCRIPT)
    script = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(script)
    seconds = {'ours': ours_seconds, 'peer': peer_seconds}
    script.run = lambda cmd: (seconds[cmd[0]], '', '')
    script.peak_kb = lambda cmd: None
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        script.compare('with memos vs dbfread', ['ours'], ['peer'], 3)
    return out.getvalue()


class CompareLine(unittest.TestCase):
    def test_says_as_fast_or_slower_by_the_ratio(self):
        cases = [(1.0, 2.0, 'ratio 0.500 (2.0x as fast)'),
                 (1.0, 1.0, 'ratio 1.000 (1.0x as fast)'),
                 (1.2, 1.0, 'ratio 1.200 (1.2x slower)'),
                 (3.0, 1.0, 'ratio 3.000 (3.0x slower)')]
        for ours, peer, words in cases:
            with self.subTest(ours=ours, peer=peer):
                self.assertIn(words, compare_line(ours, peer))


if __name__ == '__main__':
    unittest.main()
