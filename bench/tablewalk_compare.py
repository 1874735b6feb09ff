#!/usr/bin/env python3
"""Times bench's tablewalk side by side with two peer readers on the same question tables.

Writes a 10,000- and a 100,000-question table with make_table.py, checks that tablewalk
prints the same record and character counts as the peers, then runs each pair of commands
in turn (A B A B ...) and prints the median time of each, the median of the pairwise ratios
(tablewalk / peer: below 1 is faster) and each program's peak resident memory (with GNU time). Pairs:
  with memos:    tablewalk TABLE all     vs walk_dbfread.py (Debian python3-dbfread)
  without memos: tablewalk TABLE nomemo  vs walk_shapelib   (Debian libshp-dev)
A peer that is not installed is skipped. The peer tools come from the folder given by
--perf (make_table.py, walk_dbfread.py, walk_shapelib.c)."""
import argparse, os, re, shutil, statistics, subprocess, sys, tempfile, time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GNU_TIME = '/usr/bin/time'


def run(cmd):
    """Runs cmd to its end; gives wall seconds, stdout and stderr."""
    start = time.perf_counter()
    done = subprocess.run(cmd, capture_output=True, stdin=subprocess.DEVNULL, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit('%s failed (%d): %s' % (' '.join(cmd), done.returncode, done.stderr.strip()))
    return seconds, done.stdout, done.stderr


def peak_kb(cmd):
    """The command's peak resident memory in kB, told by GNU time: a child of this script
    would start from the script's own peak. None without GNU time (Debian time)."""
    if not os.path.exists(GNU_TIME):
        return None
    with tempfile.NamedTemporaryFile(mode='r') as report:
        run([GNU_TIME, '-f', '%M', '-o', report.name] + cmd)
        return int(report.read().split()[-1])


def shapelib_walker(perf, work):
    """Builds the shapelib walker; None when shapelib or a compiler is missing."""
    exe = os.path.join(work, 'walk_shapelib')
    cc = shutil.which('gcc') or shutil.which('cc')
    if cc is None:
        return None
    built = subprocess.run([cc, '-O2', os.path.join(perf, 'walk_shapelib.c'), '-o', exe, '-lshp'],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [exe] if built.returncode == 0 else None


def dbfread_walker(perf):
    python = '/usr/bin/python3'
    if not os.path.exists(python) or subprocess.run(
            [python, '-c', 'import dbfread'], stderr=subprocess.DEVNULL).returncode != 0:
        return None
    return [python, os.path.join(perf, 'walk_dbfread.py')]


def compare(name, ours, peer, runs):
    """Alternates the two commands runs times after one warm-up each; prints one line."""
    run(ours), run(peer)
    times_a, times_b, ratios = [], [], []
    for _ in range(runs):
        a, b = run(ours)[0], run(peer)[0]
        times_a.append(a), times_b.append(b), ratios.append(a / b)
    ratio = statistics.median(ratios)
    peaks = [peak_kb(ours), peak_kb(peer)]
    speed = '%.1fx as fast' % (1 / ratio) if ratio <= 1 else '%.1fx slower' % ratio
    print('  %-26s median %7.3f s vs %7.3f s   ratio %.3f (%s)   peak %s kB vs %s kB'
          % (name, statistics.median(times_a), statistics.median(times_b), ratio, speed,
             *[('%d' % k if k is not None else '?') for k in peaks]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--perf', default=os.path.join(REPO, '..', 'shared', 'perf'),
                        help='folder of make_table.py and the peer walkers')
    parser.add_argument('--tablewalk', default=os.path.join(REPO, 'build', 'bench', 'tablewalk'))
    parser.add_argument('--runs', type=int, default=7, help='timed runs of each command')
    parser.add_argument('--sizes', default='10000,100000', help='questions per table')
    parser.add_argument('--work', help='folder for the tables (default: a temporary one)')
    args = parser.parse_args()
    for f in (args.tablewalk, os.path.join(args.perf, 'make_table.py')):
        if not os.path.exists(f):
            sys.exit('not found: ' + f)

    work = args.work or tempfile.mkdtemp(prefix='tablewalk.')
    os.makedirs(work, exist_ok=True)
    dbfread = dbfread_walker(args.perf)
    shapelib = shapelib_walker(args.perf, work)
    if dbfread is None:
        print('dbfread is not installed (Debian python3-dbfread): its comparison is skipped')
    if shapelib is None:
        print('shapelib is not installed (Debian libshp-dev): its comparison is skipped')

    agree = True
    try:
        for size in [int(s) for s in args.sizes.split(',')]:
            base = os.path.join(work, 'q%d' % size)
            subprocess.run([sys.executable, os.path.join(args.perf, 'make_table.py'), base,
                            str(size)], check=True)
            table = base + '.dbf'
            print('%d questions: %s %d bytes, memo file %d bytes' %
                  (size, os.path.basename(table), os.path.getsize(table),
                   os.path.getsize(base + '.dbt')))
            pairs = [('with memos vs dbfread', [args.tablewalk, table, 'all'], dbfread),
                     ('without memos vs shapelib', [args.tablewalk, table, 'nomemo'], shapelib)]
            for name, ours, peer in pairs:
                _, counts, err = run(ours)
                anon = re.search(r'anonymous memory: (-?\d+) kB', err)
                print('  tablewalk %-7s records and characters: %s   anonymous memory at the end: %s kB'
                      % (ours[-1], counts.strip(), anon.group(1) if anon else '?'))
                if peer is None:
                    continue
                peer_counts = run(peer + [table])[1]
                same = peer_counts.split() == counts.split()
                print('  %-17s records and characters: %s   %s' %
                      (os.path.basename(peer[-1]), peer_counts.strip(),
                       'the same' if same else 'MISMATCH'))
                if not same:
                    agree = False
                    continue
                compare(name, ours, peer + [table], args.runs)
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    return 0 if agree else 1


if __name__ == '__main__':
    sys.exit(main())
