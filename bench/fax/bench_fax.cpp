// The lists of the fax manager (fax/gestionnaire.h): the waiting list of the computers this
// workstation serves and the journal of sent faxes, each line made as the window shows it,
// against the same rows read in the same order through the data engine alone. Prints the time
// ratio; a run that did not list every row says so and prints no ratio.
//   bench_fax [sent faxes, 10000 by default] [waiting faxes, 1000 by default]

#include "bench/echec.h"
#include "bench/fax/base_fax.h"
#include "bench/mesure.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "fax/fax.h"
#include "fax/gestionnaire.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/jetsql.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/fax.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

bool remplit(long envoyes, long enAttente)
{
    const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    return vzbench::executeSurBaseFax(serie.arg(envoyes)
        + QStringLiteral("INSERT INTO \"Journal\" (\"NumFax\", \"DateHeureEnv\", \"Concepteur\", \"Resultat\", "
                         "\"NomTiers\", \"TitreFax\") SELECT printf('01%08d', i), 46000 + i / 100.0, 'POSTE-A', "
                         "'Emission du document réalisée', 'Tiers ' || i, 'Relevé de compte ' || i FROM n; ")
        + serie.arg(enAttente)
        + QStringLiteral("INSERT INTO \"ListeFax\" (\"NumFax\", \"DateHeureEnv\", \"Concepteur\", \"FichierPCX\", "
                         "\"NomTiers\", \"TitreFax\") SELECT printf('01%08d', i), 46000 + i / 100.0, "
                         "CASE WHEN i % 2 = 0 THEN 'POSTE-A' ELSE 'POSTE-B' END, 'FIC\\T' || i || '.PCX', "
                         "'Tiers ' || i, 'Facture ' || i FROM n;"));
}

QString texte(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
}

// The baseline: the rows of the table in the order of its index, the fields the list shows read
// and the waiting rows kept by computer.
long litBrut(dao::Database& db, const QString& table, const QString& index, bool filtre)
{
    long lignes = 0;
    dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs.setIndex(index);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (filtre && !QStringLiteral("/POSTE-A/").contains(u'/' + texte(rs(QStringLiteral("Concepteur")).Value()) + u'/'))
            continue;
        const QString ligne = texte(rs(QStringLiteral("TitreFax")).Value()) + u'\t'
            + texte(rs(QStringLiteral("NomTiers")).Value()) + QString::number(vb::CLng(rs(QStringLiteral("IdFax")).Value()));
        if (!ligne.isEmpty()) ++lignes;
    }
    rs.Close();
    return lignes;
}

long listeFax(const QString& table, const std::optional<QString>& concepteurs)
{
    long lignes = 0;
    for (const fax::LigneFax& l : fax::LignesFax(table, concepteurs))
        if (!fax::TexteLigneFax(l, nullptr, 130, concepteurs.has_value()).isEmpty() && l.idFax > 0) ++lignes;
    return lignes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long envoyes = argc > 1 ? std::atol(argv[1]) : 10000;
    const long enAttente = argc > 2 ? std::atol(argv[2]) : 1000;
    const QString mesure = QStringLiteral("fax : listes du gestionnaire");
    QTemporaryDir temp;
    if (!temp.isValid()) return vzbench::echec(mesure, QStringLiteral("pas de dossier temporaire"));
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    vzbench::preparePosteFax(temp);
    fax::EcritParamFax(fax::SectionFax, QStringLiteral("PORT"), QStringLiteral("1"));
    fax::EcritParamFax(fax::SectionFax, QStringLiteral("UTIL"), QStringLiteral("/POSTE-A/"));
    fax::LitReglagesFax();
    if (!remplit(envoyes, enAttente))
        return vzbench::echec(mesure, QStringLiteral("base non remplie"));
    fax::etatFax().BaseFax = print::OuvreBaseFax();
    dao::Database& db = fax::etatFax().BaseFax;

    const long attendues = envoyes + enAttente / 2;
    // Both read the pages once before either is timed.
    litBrut(db, QStringLiteral("Journal"), QStringLiteral("DateHeureEnv"), false);
    QElapsedTimer t;
    t.start();
    const long brut = litBrut(db, QStringLiteral("ListeFax"), QStringLiteral("Date"), true)
        + litBrut(db, QStringLiteral("Journal"), QStringLiteral("DateHeureEnv"), false);
    const double tempsBrut = t.nsecsElapsed() / 1e9;
    t.restart();
    const long nos = listeFax(QStringLiteral("ListeFax"), fax::ConcepteursListes())
        + listeFax(QStringLiteral("Journal"), std::nullopt);
    const double tempsNos = t.nsecsElapsed() / 1e9;
    core::FermeBase(db);
    win::definitRacineMachine(QString());
    if (brut != attendues || nos != attendues)
        return vzbench::echec(mesure, QStringLiteral("%1 lignes listées, %2 lues, %3 attendues").arg(nos).arg(brut).arg(attendues));
    std::printf("%-50s %8.3f s  (lecture seule %.3f s)  rapport %.2f\n", qPrintable(mesure), tempsNos, tempsBrut,
        tempsNos / tempsBrut);
    vzbench::mesure("fax_listes_gestionnaire", tempsNos / tempsBrut, 2.0);
    return 0;
}
