// The balance import's reader: any bytes read as a ";" file of accounts; every line taken holds
// an account of 9 characters (not of classes 6 or 7), a label of 30 characters and one net
// amount, the other "0"; the kept lines' totals are summed without overflow or refused. Then the
// import itself on a company of the scratch folder: written whole or not at all (the chart's
// N-1 totals as before when it reports nothing written).

#include "commun.h"

#include "company/taches.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "core/valeurs.h"
#include "exports/importbalance.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "server/serveur.h"
#include "tools/schema/structure.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

// The company SOC1 beside the input, made and opened once, this workstation in its task registry.
bool ouvreSociete(const QString& dossier)
{
    static const bool ouverte = [&] {
        QDir(dossier).mkpath(QStringLiteral("machine"));
        QDir(dossier).mkpath(QStringLiteral("donnees/SOC1"));
        win::definitRacineMachine(dossier + QStringLiteral("/machine"));
        core::Programme& p = core::programme();
        p.RepDonnees = win::cheminWindows(dossier + QStringLiteral("/donnees")) + u'\\';
        p.FichierIni = p.RepDonnees + QStringLiteral("VUREZO.ini");
        p.LgCodeDossier = 8;
        core::DossierOuvert& d = core::dossier();
        d.CodeDossier = QStringLiteral("SOC1");
        d.RepDossier = p.RepDonnees + QStringLiteral("SOC1\\");
        d.DateDebutExercices = d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinExercices = d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        core::schema::Registre r;
        structure::declareTout(r);
        const QString base = dossier + QStringLiteral("/donnees/SOC1/Vurezo.mdb");
        core::schema::CreeBase(base, *r.base(core::schema::BaseDossier));
        core::base().DbDossier = dao::DBEngine().OpenDatabase(base);
        return company::registre().InitTache();
    }();
    return ouverte;
}

// The chart's N-1 totals and its number of accounts, as one text.
QString totaux()
{
    QString t;
    for (const char* sql : { "SELECT Count(*) FROM PlanCP", "SELECT Sum(DebitP1) FROM PlanCP", "SELECT Sum(CreditP1) FROM PlanCP" })
        t += QString::number(core::ValNum(core::ValeurRequete(QString::fromLatin1(sql))), 'f', 4) + u'/';
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const exports::LectureBalance l = exports::LitBalance(octets);
    if (!l.erreur.isEmpty() && !l.lignes.isEmpty()) std::abort();
    for (const exports::LigneBalance& ligne : l.lignes) {
        if (ligne.compte.size() != 9 || ligne.libelle.size() != 30) std::abort();
        if (ligne.compte.startsWith(u'6') || ligne.compte.startsWith(u'7')) std::abort();
        const bool debit = ligne.montantDebit.raw() > 0, credit = ligne.montantCredit.raw() > 0;
        if (debit == credit || ligne.montantDebit.raw() < 0 || ligne.montantCredit.raw() < 0) std::abort();
    }
    const QList<exports::LigneBalance> retenues = exports::LignesRetenues(l.lignes);
    if (retenues.size() > l.lignes.size()) std::abort();
    (void)exports::Totaux(retenues);

    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("balance.txt"));
    if (!ouvreSociete(QFileInfo(fichier).absolutePath())) return 0;
    static core::EcranScript ecran;
    ecran.vide(); // the boxes of the previous input
    const QString avant = totaux();
    try {
        const exports::ResultatImportBalance r = exports::ImporteBalance(fichier);
        if (!r.ecrit && totaux() != avant) std::abort(); // a partial write
    } catch (const vb::Erreur&) {
        if (totaux() != avant) std::abort();
    }
    server::FermeTablesGlobales();
    return 0;
}
