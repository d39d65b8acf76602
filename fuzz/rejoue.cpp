// The replay of a fuzz target without libFuzzer, built with the tests: each file of the folders
// given (the target's corpus) is read and handed to the target once, as a fuzzing run hands its
// seeds; a crash or a sanitizer report stops it as it would stop the run. An empty or missing
// folder fails, so that every target keeps seeds.

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    int rejoues = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir dossier(QString::fromLocal8Bit(argv[i]));
        const QStringList fichiers = dossier.entryList(QDir::Files, QDir::Name);
        if (fichiers.isEmpty()) {
            std::fprintf(stderr, "%s : aucune entrée à rejouer\n", argv[i]);
            return 1;
        }
        for (const QString& nom : fichiers) {
            QFile f(dossier.filePath(nom));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s : illisible\n", qPrintable(f.fileName()));
                return 1;
            }
            const QByteArray octets = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(octets.constData()), size_t(octets.size()));
            ++rejoues;
        }
    }
    std::printf("%d entrées rejouées\n", rejoues);
    return rejoues > 0 ? 0 : 1;
}
