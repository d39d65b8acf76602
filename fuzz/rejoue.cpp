// The replay of a fuzz target without libFuzzer, built with the tests: each file of the folders
// given (the target's corpus) is read and handed to the target once, as a fuzzing run hands its
// seeds; a crash or a sanitizer report stops it as it would stop the run. An empty or missing
// folder fails, so that every target keeps seeds, and so does a target that writes to the standard
// error: a fuzzing run calls it millions of times, and a line each time fills the disk. A sanitizer
// report still reaches the real error output, with the input that caused it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The sanitizer runtime's hooks, present only in a sanitizer build (build-asan).
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

int g_sortieErreur = -1;
// The file being replayed, named when a sanitizer report ends the run.
QByteArray g_entree;

void nommeEntree()
{
    dprintf(g_sortieErreur, "entrée rejouée : %s\n", g_entree.constData());
}

} // namespace

int main(int argc, char** argv)
{
    // The standard error goes to a file while the target runs.
    QTemporaryFile erreurs;
    if (!erreurs.open()) return 1;
    std::fflush(stderr);
    const int sortieErreur = dup(STDERR_FILENO);
    g_sortieErreur = sortieErreur;
    if (__sanitizer_set_report_fd)
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(sortieErreur)));
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nommeEntree);
    dup2(erreurs.handle(), STDERR_FILENO);
    const auto retablit = [&] {
        std::fflush(stderr);
        dup2(sortieErreur, STDERR_FILENO);
    };
    int rejoues = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir dossier(QString::fromLocal8Bit(argv[i]));
        const QStringList fichiers = dossier.entryList(QDir::Files, QDir::Name);
        if (fichiers.isEmpty()) {
            retablit();
            std::fprintf(stderr, "%s : aucune entrée à rejouer\n", argv[i]);
            return 1;
        }
        for (const QString& nom : fichiers) {
            QFile f(dossier.filePath(nom));
            if (!f.open(QIODevice::ReadOnly)) {
                retablit();
                std::fprintf(stderr, "%s : illisible\n", qPrintable(f.fileName()));
                return 1;
            }
            const QByteArray octets = f.readAll();
            g_entree = QFile::encodeName(f.fileName());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(octets.constData()), size_t(octets.size()));
            ++rejoues;
        }
    }
    retablit();
    std::printf("%d entrées rejouées\n", rejoues);
    erreurs.seek(0);
    const QByteArray ecrit = erreurs.read(4096);
    if (!ecrit.isEmpty()) {
        std::fprintf(stderr, "la cible écrit sur la sortie d'erreur :\n%s\n", ecrit.constData());
        return 1;
    }
    return rejoues > 0 ? 0 : 1;
}
