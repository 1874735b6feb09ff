// Walks a whole question table as a program of its own, for timing side by side with other
// readers: every record, every field (or every field but memos), printing the records walked
// and the characters of the character and memo fields read, trailing blanks removed. The
// resident anonymous memory at the end goes to the error stream.
#include "errors.h"
#include "tzdbf.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The process's resident anonymous memory in kB, or -1 where the system does not say.
long AnonymousKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const bool memos = argc < 3 || strcmp(argv[2], "all") == 0;
    if (argc < 2 || argc > 3 || (!memos && strcmp(argv[2], "nomemo") != 0)) {
        fprintf(stderr, "usage: tablewalk TABLE.dbf [all|nomemo]\n");
        return 2;
    }
    try {
        TTzDbf table;
        table.SetFileName(QFile::decodeName(argv[1]));
        table.Open();
        // One string per field, whose memory each record's text reuses.
        struct TRead {
            int Index;
            bool Counted;
            QString Text;
        };
        std::vector<TRead> reads;
        for (int i = 0; i < table.Fields().size(); ++i) {
            const char type = table.Fields()[i].Type;
            if (memos || type != 'M')
                reads.push_back({i, type == 'C' || type == 'M', QString()});
        }
        long long records = 0, chars = 0;
        for (table.GoTop(); !table.Eof(); table.Next()) {
            for (TRead& r : reads) {
                table.FieldText(r.Index, r.Text);
                if (r.Counted)
                    chars += r.Text.size();
            }
            ++records;
        }
        printf("%lld %lld\n", records, chars);
        fprintf(stderr, "anonymous memory: %ld kB\n", AnonymousKb());
    } catch (const EPlatformError& e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
