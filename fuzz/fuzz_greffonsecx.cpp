// The readers the exchange engine lends its converter plug-ins: any bytes read as a Sage tagged
// file record by record, as a text file line by line (into a balance file) and as an ECX file
// element by element, each writing its target beside the input; at worst a failed run with its
// reason, never a crash, a hang or a file elsewhere.

#include "commun.h"

#include "core/processus.h"
#include "exchange/servicesgreffons.h"

#include <QFileInfo>

namespace {

using exchange::LecteurGreffon;

void lit(
    LecteurGreffon::Genre genre, const QString& source, const QByteArray& genreCible, const QString& cible)
{
    QString erreur;
    auto l = LecteurGreffon::cree(genre, source, genreCible, cible, erreur);
    if (!l) return;
    l->surEnregistrement([&](const QByteArray& balise, const QList<QByteArray>& valeurs) {
        return l->ecrivain()->commence(QStringLiteral("LIGNE"))
            && l->ecrivain()->attribut(QStringLiteral("BALISE"), QString::fromLatin1(balise))
            && l->ecrivain()->attribut(QStringLiteral("NOMBRE"), QString::number(valeurs.size()))
            && l->ecrivain()->termine(QStringLiteral("LIGNE"));
    });
    l->surLigne([&](const QByteArray& ligne) {
        return l->ecrivain()->commence(QStringLiteral("LIGNEBAL"))
            && l->ecrivain()->attribut(QStringLiteral("NOM"), QString::fromLatin1(ligne.left(60)))
            && l->ecrivain()->termine(QStringLiteral("LIGNEBAL"));
    });
    l->surElement([&](const QByteArray& element, const LecteurGreffon::Attribut& attribut) {
        return l->ecrit(element + ";" + attribut("COMPTE") + ";" + attribut("NOM") + "\r\n");
    });
    l->filtre("#MECG;#MPLG;#MCJR;");
    l->execute();
    l->termine();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    static core::Processus processus { core::Processus::Plateforme::Neuve };
    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("entree.txt"));
    const QString dossier = QFileInfo(fichier).absolutePath();
    lit(LecteurGreffon::Genre::Sage, fichier, "", dossier + QStringLiteral("/sage.ecx"));
    lit(LecteurGreffon::Genre::Fichier, fichier, "BAX", dossier + QStringLiteral("/balance.bax"));
    lit(LecteurGreffon::Genre::Ecx, fichier, "", dossier + QStringLiteral("/sortie.txt"));
    return 0;
}
