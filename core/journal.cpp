#include "core/journal.h"
#include "core/processus.h"

#include "core/etat.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <memory>

namespace core {

namespace {
    struct EmplacementJournal
    {
        std::unique_ptr<QFile> valeur {};
    };
    std::unique_ptr<QFile>& etatJournal()
    {
        return core::processus().etat<EmplacementJournal>().valeur;
    }

    QString horodatage()
    {
        const vb::PartiesDate p = vb::decompose(vb::Now());
        return QStringLiteral("%1%2%3:%4%5")
            .arg(p.jour, 2, 10, QLatin1Char('0'))
            .arg(p.mois, 2, 10, QLatin1Char('0'))
            .arg(p.annee % 100, 2, 10, QLatin1Char('0'))
            .arg(p.heure, 2, 10, QLatin1Char('0'))
            .arg(p.minute, 2, 10, QLatin1Char('0'));
    }
}

QString CheminJournal()
{
    const DossierOuvert& d = dossier();
    if (programme().LgCodeDossier == 2)
        return d.RepDossier + QStringLiteral("SOC") + d.SuffixeJournal + QStringLiteral(".JNL");
    return d.RepDossier + QStringLiteral("STE.JNL");
}

void OuvreJournalLocal(const QString& cheminLocal)
{
    FermeJournal();
    auto fichier = std::make_unique<QFile>(cheminLocal);
    // A journal that cannot be opened leaves the handle unusable: the writes then do nothing.
    if (fichier->open(QIODevice::ReadWrite)) etatJournal() = std::move(fichier);
}

void OuvreJournal()
{
    OuvreJournalLocal(win::cheminLinux(CheminJournal()));
}

bool JournalOuvert()
{
    return etatJournal() != nullptr;
}

void EcritJournal(const QString& texte)
{
    if (!etatJournal()) return;
    const QByteArray ligne
        = codepage::toCp1252(horodatage() + QLatin1Char(' ') + texte) + QByteArrayLiteral("\r\n");
    QFile& f = *etatJournal();
    if (f.size() > kTailleMaxJournal) {
        // The kept part may begin in the middle of a line, as it always has.
        if (!f.seek(f.size() - kTailleGardeeJournal)) return;
        const QByteArray garde = f.read(kTailleGardeeJournal);
        if (garde.size() != kTailleGardeeJournal || !f.resize(0) || !f.seek(0)) return;
        f.write(garde + ligne);
    } else {
        if (!f.seek(f.size())) return;
        f.write(ligne);
    }
    f.flush();
}

void FermeJournal()
{
    etatJournal().reset();
}

} // namespace core
