/*
 * Loads, checks and saves the single DefSte row that describes a company, and copies its settings
 * into the program's state. ChargeDefSte writes a default row when the table is empty, then reads
 * the row back and sets the name, decimals, amount masks, OD journal and financial link. The
 * window's path is charge, then verifie, which only asks and decides, then enregistre, which
 * writes the row and calls ChargeDefSte again so that the state follows what was stored. Journals
 * are reached through a replaceable service, whose default uses the automation server or the table
 * Journaux.
 */
#include "session/rensgen.h"
#include "core/processus.h"

#include "company/liencomptable.h"
#include "company/lienfinancier.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/formats.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "session/editions.h"
#include "session/exercices.h"
#include "session/miseajour.h"
#include "session/societe.h"
#include "session/versions.h"

namespace session {

namespace {

    ServicesJournauxSociete g_journauxDefaut;
    // The installed service is a plain pointer that nothing here deletes: whoever installs it
    // keeps the object alive until another one, or nullptr, takes its place.
    ServicesJournauxSociete*& crochetJournaux()
    {
        return core::processus().crochet<ServicesJournauxSociete*>();
    }
    struct EmplacementEtatSociete
    {
        EtatSociete valeur {};
    };
    EtatSociete& etatSocieteCourant()
    {
        return core::processus().etat<EmplacementEtatSociete>().valeur;
    }

    const QString kTable = QStringLiteral("DefSte");

    QString texteChamp(dao::Recordset& rs, const QString& nom)
    {
        try {
            return vb::CStr(core::ValeurChamp(rs, nom));
        } catch (const vb::Erreur&) {
            return {}; // a field an older company lacks
        }
    }

    // Empty, Null and a failed read all come back as Null, so callers have a single "no date"
    // value to test.
    vb::Variant dateChamp(dao::Recordset& rs, const QString& nom)
    {
        try {
            const vb::Variant v = rs(nom).Value();
            return v.isNull() || v.isEmpty() ? vb::Variant(vb::Null) : v;
        } catch (const vb::Erreur&) {
            return vb::Variant(vb::Null);
        }
    }

    bool booleenChamp(dao::Recordset& rs, const QString& nom)
    {
        try {
            return vb::CBool(core::ValeurChamp(rs, nom));
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    void ecritChamp(dao::Recordset& rs, const QString& nom, const vb::Variant& valeur)
    {
        // A company not brought up to the current structure yet keeps what it can hold.
        if (!rs.fields().contains(nom)) return;
        rs(nom).setValue(valeur);
    }

    // Max or Min over no rows gives Null, which becomes "no date" here, and so does a query that
    // raises a VB error, for example on a column the table lacks.
    std::optional<QDate> dateRequete(const QString& sql)
    {
        try {
            const vb::Variant v = core::ValeurRequete(sql);
            if (v.isNull() || v.isEmpty()) return std::nullopt;
            return vb::versQDate(vb::CDate(v));
        } catch (const vb::Erreur&) {
            return std::nullopt;
        }
    }

    bool tableExiste(const QString& table)
    {
        return core::base().DbDossier.tableDefs().contains(table);
    }

} // namespace

// ---------------------------------------------------------------- journals

bool ServicesJournauxSociete::JournalExiste(const QString& code, const QString& type)
{
    automation::Objet j = company::ObjetServeurOLE(QStringLiteral("CLSJOURNAL"));
    if (!j.IsNothing()) {
        QList<vb::Variant> a { vb::Variant(code), vb::Variant(0) };
        // A false answer from Init counts as "no such journal"; the type is read only after Init
        // has succeeded.
        if (!vb::CBool(j.appelle(QStringLiteral("Init"), a))) return false;
        return type.isEmpty() || vb::CStr(j.lit(QStringLiteral("vType"))) == type;
    }
    // Without the server object the table decides, and a company without that table simply has no
    // journal.
    if (!tableExiste(QStringLiteral("Journaux"))) return false;
    QString sql = QStringLiteral("SELECT Count(*) FROM Journaux WHERE Code = ") + jetsql::sqlTexte(code);
    if (!type.isEmpty()) sql += QStringLiteral(" AND Type = ") + jetsql::sqlTexte(type);
    return vb::CLng(core::ValeurRequete(sql)) > 0;
}

// With the server object, Init comes first, then the name and type are set, and Maj comes last to
// save them; a result of 1 from Maj is the failure, anything else counts as success. Without it, a
// single INSERT does the same work, and a missing table gives false.
bool ServicesJournauxSociete::CreeJournal(const QString& code, const QString& nom, const QString& type)
{
    automation::Objet j = company::ObjetServeurOLE(QStringLiteral("CLSJOURNAL"));
    if (!j.IsNothing()) {
        QList<vb::Variant> a { vb::Variant(code), vb::Variant(1) };
        j.appelle(QStringLiteral("Init"), a);
        j.ecrit(QStringLiteral("vNom"), vb::Variant(nom));
        j.ecrit(QStringLiteral("vType"), vb::Variant(type));
        return vb::CInt(j.appelle(QStringLiteral("Maj"))) != 1;
    }
    if (!tableExiste(QStringLiteral("Journaux"))) return false;
    return core::ExecuteSQLTransaction(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES (%1, %2, %3)")
                                           .arg(jetsql::sqlTexte(code), jetsql::sqlTexte(nom), jetsql::sqlTexte(type)),
               true)
        == core::StatutOk;
}

std::optional<QDate> ServicesJournauxSociete::DernierMoisCloture()
{
    // The closed month is read straight from the table, whether or not the server link is made.
    if (!tableExiste(QStringLiteral("Journaux"))) return std::nullopt;
    return dateRequete(QStringLiteral("SELECT Max(DernMoisClot) FROM Journaux"));
}

ServicesJournauxSociete& servicesJournauxSociete()
{
    // The hook is looked up at each call, so a service installed later takes effect at once; do
    // not keep the returned reference across an installation.
    return crochetJournaux() ? *crochetJournaux() : g_journauxDefaut;
}

void installeServicesJournauxSociete(ServicesJournauxSociete* services)
{
    crochetJournaux() = services;
}

// ---------------------------------------------------------------- the record

EtatSociete& etatSociete()
{
    return etatSocieteCourant();
}

// The inverse of PremierJourMois as far as the month goes: 15 April 2024 gives "04/24", and the
// day is lost. charge keeps these texts so that verifie can compare them with what was typed.
QString MoisAnnee(const vb::Variant& date)
{
    if (date.isNull() || date.isEmpty()) return {};
    return vb::Format(date, QStringLiteral("mm/yy"));
}

vb::Variant PremierJourMois(const QString& moisAnnee)
{
    if (moisAnnee.trimmed().isEmpty()) return vb::Variant(vb::Null);
    // "04/24" becomes "01/04/24" before DateSiecle settles the century. A text it makes no date of
    // comes back Empty and is turned into Null, the value the date fields use for "none".
    const vb::Variant d = core::DateSiecle(vb::Variant(QStringLiteral("01/") + moisAnnee.trimmed()));
    return d.isEmpty() ? vb::Variant(vb::Null) : d;
}

std::optional<FicheSociete> LitFicheSociete(dao::Database& db)
{
    dao::Recordset rs = core::OuvreRecordsetTable(db, kTable, dao::dbOpenTable);
    // The empty table is tested before any field is read, since there is no current record to read
    // from; the recordset is closed on both ways out.
    if (core::EstVideDebut(rs)) {
        core::FermeRecordset(rs);
        return std::nullopt;
    }
    FicheSociete f;
    f.nom = texteChamp(rs, QStringLiteral("Nom"));
    f.adresse = texteChamp(rs, QStringLiteral("Adresse"));
    f.suite = texteChamp(rs, QStringLiteral("Suite"));
    f.cpVille = texteChamp(rs, QStringLiteral("CpVille"));
    f.siret = texteChamp(rs, QStringLiteral("Siret"));
    f.telephone = texteChamp(rs, QStringLiteral("Telephone"));
    f.fax = texteChamp(rs, QStringLiteral("Fax"));
    f.internet = texteChamp(rs, QStringLiteral("Internet"));
    f.ape = texteChamp(rs, QStringLiteral("APE"));
    f.nii = texteChamp(rs, QStringLiteral("NII"));
    f.note = texteChamp(rs, QStringLiteral("Note"));
    f.telMobile = texteChamp(rs, QStringLiteral("TelMobile"));
    f.siteInternet = texteChamp(rs, QStringLiteral("SiteInternet"));
    f.datDebN = dateChamp(rs, QStringLiteral("DatDebN"));
    f.datFinN = dateChamp(rs, QStringLiteral("DatFinN"));
    f.datDebN1 = dateChamp(rs, QStringLiteral("DatDebN+1"));
    f.datFinN1 = dateChamp(rs, QStringLiteral("DatFinN+1"));
    f.regulGestion = dateChamp(rs, QStringLiteral("RegulGestion"));
    f.flEnc = booleenChamp(rs, QStringLiteral("FlEnc"));
    f.nbreDec = vb::CInt(core::ValNum(core::ValeurChamp(rs, QStringLiteral("NbreDec"))));
    // Anything but "F", whatever its case or surrounding spaces, is read as "E", so the rest of
    // the program meets only these two letters in a loaded record.
    f.monnaie = texteChamp(rs, QStringLiteral("Monnaie")).trimmed().toUpper() == QLatin1String("F")
        ? QStringLiteral("F")
        : QStringLiteral("E");
    f.journalOD = texteChamp(rs, QStringLiteral("JournalOD")).trimmed();
    f.dossierF = texteChamp(rs, QStringLiteral("DossierF")).trimmed();
    f.financier = booleenChamp(rs, QStringLiteral("Financier"));
    const QString regime = texteChamp(rs, QStringLiteral("RegFiscal")).trimmed().toUpper();
    // The same rule as LettreRegime. The letter later ends the names of the kept rubric sets, so a
    // loaded record must hold only "S" or "N".
    f.regFiscal = regime == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    f.exerEnCours = vb::CInt(core::ValNum(core::ValeurChamp(rs, QStringLiteral("ExerEnCours"))));
    core::FermeRecordset(rs);
    return f;
}

// Works in two stages: an empty table first gets its default row, then the row is read back with
// LitFicheSociete, so a new company and an old one are loaded by the same path. enregistre calls
// it after each successful save, so whatever is added here must bear being run again on an open
// company.
void ChargeDefSte()
{
    dao::Database& db = core::base().DbDossier;
    dao::Recordset rs = core::OuvreRecordsetTable(db, kTable, dao::dbOpenTable);
    if (core::EstVideDebut(rs)) {
        const int annee = vb::CInt(vb::Format(vb::Now(), QStringLiteral("yy")));
        // Padded to two digits, since "yy" turned into a number loses its zero: 5 must give "05"
        // for "01/01/05".
        const QString aa = QStringLiteral("%1").arg(annee, 2, 10, QLatin1Char('0'));
        const vb::Variant debut = core::DateSiecle(vb::Variant(QStringLiteral("01/01/") + aa));
        const vb::Variant fin = core::DateSiecle(vb::Variant(QStringLiteral("31/12/") + aa));
        // Year N+1 starts the day after year N ends, and its closing year is taken from that date
        // rather than from aa plus one: after 31/12/99 the next day gives "00", where adding one
        // would give 100.
        const vb::Variant debutN1 = vb::Variant(vb::DateAdd(QStringLiteral("d"), 1, fin));
        const vb::Variant finN1 = core::DateSiecle(
            vb::Variant(QStringLiteral("31/12/") + vb::Format(debutN1, QStringLiteral("yy"))));
        // The standard journal is named only if it exists with type "D". Otherwise the field stays
        // empty and the loading below falls back on JournalODParDefaut.
        const QString journalOD = servicesJournauxSociete().JournalExiste(JournalODStandard, QStringLiteral("D"))
            ? JournalODStandard
            : QString();
        core::AjouteEnregistrement(rs);
        ecritChamp(rs, QStringLiteral("Nom"), QStringLiteral("Votre raison sociale"));
        ecritChamp(rs, QStringLiteral("DatDebN"), debut);
        ecritChamp(rs, QStringLiteral("DatFinN"), fin);
        ecritChamp(rs, QStringLiteral("DatDebN+1"), debutN1);
        ecritChamp(rs, QStringLiteral("DatFinN+1"), finN1);
        ecritChamp(rs, QStringLiteral("ExerEnCours"), short(0));
        ecritChamp(rs, QStringLiteral("FlEnc"), false);
        ecritChamp(rs, QStringLiteral("NbreDec"), short(2));
        ecritChamp(rs, QStringLiteral("DateDerModif"), vb::Variant(vb::Now()));
        ecritChamp(rs, QStringLiteral("Monnaie"), QStringLiteral("E"));
        ecritChamp(rs, QStringLiteral("Financier"), false);
        ecritChamp(rs, QStringLiteral("DossierF"), QString());
        ecritChamp(rs, QStringLiteral("RegFiscal"), QStringLiteral("N"));
        ecritChamp(rs, QStringLiteral("JournalOD"), journalOD);
        // A failed write stops the loading with an error, because all that follows relies on the
        // row being there.
        if (core::ValideEnregistrement(rs) != core::StatutOk) vb::leveErreur(3197);
    }
    core::FermeRecordset(rs);

    const std::optional<FicheSociete> f = LitFicheSociete(db);
    // Without a row the state is left as it was.
    if (!f) return;
    core::DossierOuvert& d = core::dossier();
    d.RaisonSocialeDossier = f->nom;
    ChargeDatesDossier();
    etatSocieteCourant().JournalOD = f->journalOD.isEmpty() ? JournalODParDefaut : f->journalOD;
    etatSocieteCourant().FlEnc = f->flEnc;
    // Bounded to 4 because the masks below take their decimals from ".0000", which has four zeros
    // to give.
    d.NbDecimalesDossier = qBound(0, f->nbreDec, 4);
    // The amount masks behind {MONTANT} (zero shown blank) and {MONTANT0} (zero shown), with the
    // company's decimals.
    core::FormatsMontant& formats = core::formatsMontant();
    // The point is taken along with the decimals: with 2, left(3) gives ".00" and the mask
    // "#########,##0.00"; with 0, the point is left out too.
    formats.FormatMontant0 = QStringLiteral("#########,##0")
        + (d.NbDecimalesDossier > 0 ? QStringLiteral(".0000").left(d.NbDecimalesDossier + 1) : QString());
    // The second section is empty, so negative amounts follow the first one; the third, "#",
    // prints nothing for zero.
    formats.FormatMontant = formats.FormatMontant0 + QStringLiteral(";;#");
    company::EtatFinancier& fin = company::etatFinancier();
    fin.DossierF = f->dossierF;
    // The link counts as defined only when the program has the financial module, the row's flag is
    // set and a file is named; DossierF itself is kept in the state in any case.
    fin.LienFinancierDefini = !core::programme().SansFinancier && f->financier && !f->dossierF.isEmpty();

    ServicesJournauxSociete& j = servicesJournauxSociete();
    // No type is given, so a journal of any type under that code is enough and no second one is
    // created with the same code. The result of the creation is not read: the settings are already
    // loaded by then.
    if (!j.JournalExiste(etatSocieteCourant().JournalOD))
        j.CreeJournal(etatSocieteCourant().JournalOD, NomJournalOD, QStringLiteral("D"));
}

// ---------------------------------------------------------------- the window's decisions

RenseignementsGeneraux::Chargement RenseignementsGeneraux::charge()
{
    Chargement c;
    dao::Database& db = core::base().DbDossier;
    std::optional<FicheSociete> f = LitFicheSociete(db);
    // ChargeDefSte is called only when there is no row, so opening the window on an existing
    // company does not reload the program's state.
    if (!f) {
        ChargeDefSte();
        f = LitFicheSociete(db);
    }
    // If there is still no row, the record keeps its defaults: regime "N", currency "E", 2
    // decimals.
    if (f) c.fiche = *f;
    if (tableExiste(QStringLiteral("EcrEnt"))) {
        try {
            const vb::Variant report
                = core::ValeurRequete(QStringLiteral("Select Top 1 EcrEnt.FlReport from EcrEnt where EcrEnt.FlReport>0"));
            // One voucher is enough to answer, hence Top 1; no value means that none is carried
            // forward.
            c.reportsPresents = !report.isNull() && !report.isEmpty();
        } catch (const vb::Erreur&) {
            // Vouchers without the carried-forward flag: none carried forward.
        }
        c.dmin = dateRequete(QStringLiteral("Select Min(EcrEnt.date) as DMin from EcrEnt "));
        c.dmax = dateRequete(QStringLiteral("Select max(EcrEnt.date) as Dmax from EcrEnt "));
    }
    c.dernierMoisCloture = servicesJournauxSociete().DernierMoisCloture();
    c.debutN = MoisAnnee(c.fiche.datDebN);
    c.debutN1 = MoisAnnee(c.fiche.datDebN1);
    return c;
}

RenseignementsGeneraux::Verification RenseignementsGeneraux::verifie(const FicheSociete& fiche, bool creation,
    const QString& code, const QString& debutN, const QString& debutN1, bool dossierFActif,
    const Chargement& charge) const
{
    // Starts as not accepted, so each early return refuses the validation and its focus names the
    // field to go back to. A creation never reaches the question about dates, which concerns
    // existing totals only.
    Verification v;
    if (fiche.nom.trimmed().isEmpty()) {
        core::MsgBoite(QStringLiteral("!# Vous devez renseigner la zone raison sociale."), QStringLiteral("Raison sociale"));
        v.focus = Verification::Focus::Nom;
        return v;
    }
    if (creation) {
        if (dossierFActif && fiche.dossierF.trimmed().isEmpty()
            && core::MsgBoite(QStringLiteral("?#Vous venez de créer le dossier de comptabilité ") + code
                       + QStringLiteral(".@@Souhaitez-vous rattacher ce dossier à un dossier financier ?"),
                   QStringLiteral("Création"), QStringLiteral("&Oui;+-&Non"))
                == 1) {
            // Answering yes sends the user back to fill in the financial file, so the validation
            // is refused for now. Answering no goes on to the question about copying data.
            v.focus = Verification::Focus::DossierFinancier;
            return v;
        }
        const int copie = core::MsgBoite(QStringLiteral("?#Souhaitez-vous réaliser une copie des @données standard ou "
                                                        "d'une autre société:@Plan comptables,journaux, libellés..."),
            QStringLiteral("Copie de données"), QStringLiteral("+-&Quitter;&Standard;&Autre Sté"));
        // The buttons count from 1: "Quitter" gives no copy, 2 the standard data, 3 another
        // company's. The creation is accepted in all three cases; "Quitter" only declines the
        // copy.
        v.copie = copie == 2 ? Copie::Standard : copie == 3 ? Copie::AutreSociete : Copie::Aucune;
        v.accepte = true;
        return v;
    }
    // The start months are compared as texts with those charge loaded, so "4/24" typed over
    // "04/24" counts as a change. The end months are not compared here.
    if (debutN == charge.debutN && debutN1 == charge.debutN1) {
        v.accepte = true;
        return v;
    }
    if (core::MsgBoite(QStringLiteral("?#Vous avez modifié les dates de l'exercice.@Le logiciel va réorganiser les "
                                      "cumuls en  @fonction de ces nouvelles dates.          @@Confirmez-vous votre "
                                      "saisie ?"),
            QStringLiteral("Attention"), QStringLiteral("&Oui;+-&Non"))
        == 1) {
        // The totals are to be reorganised only after a confirmed change; a refusal leaves both
        // flags false and returns to the name.
        v.controleLivres = true;
        v.accepte = true;
    } else {
        v.focus = Verification::Focus::Nom;
    }
    return v;
}

int RenseignementsGeneraux::ExerciceEnCours(bool exerciceN, bool exerciceN1)
{
    // Year N alone needs its own case: the sum below would give it 1, the value that stands for
    // year N+1 alone. The sum then gives 0 for no box, 1 for N+1 and 2 for both.
    if (exerciceN && !exerciceN1) return 0;
    return (exerciceN ? 1 : 0) + (exerciceN1 ? 1 : 0);
}

QString LettreRegime(const QString& regime)
{
    return regime.trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

void EchangeRubriquesRegime(const QString& ancien, const QString& nouveau)
{
    // The set in place must be saved before it is overwritten. From "N" to "S", "BILAN" is first
    // copied to "BILANN", then "BILANS" to "BILAN"; in the other order the old regime's rubrics
    // would be lost.
    for (const QString& ensemble : { QStringLiteral("BILAN"), QStringLiteral("RESCOMPT") }) {
        CopieRubriques(ensemble, ensemble + ancien);
        CopieRubriques(ensemble + nouveau, ensemble);
    }
}

void RenseignementsGeneraux::enregistre(FicheSociete fiche, const QString& debutN, const QString& finN,
    const QString& debutN1, const QString& finN1, bool exerciceN, bool exerciceN1)
{
    // The months arrive as "mm/yy" texts beside the record, and the dates inside fiche are not
    // used. FlEnc and RegulGestion are not written, so an existing row keeps its values for them.
    JournalUtilisateur(rensgen::OptionJournal, QStringLiteral("Mise à jour du dossier"));
    dao::Database& db = core::base().DbDossier;
    dao::Recordset rs = core::OuvreRecordsetTable(db, kTable, dao::dbOpenTable);
    // Optimistic locking: DAO locks the record only while it is being updated, not from Edit
    // onwards.
    rs.setLockEdits(false);
    const bool nouveau = core::EstVideDebut(rs);
    // The regime the record held: the rubric sets in place are those of that regime.
    const QString regimeCharge = nouveau ? fiche.regFiscal : LettreRegime(texteChamp(rs, QStringLiteral("RegFiscal")));
    // For a new row, regimeCharge was taken from fiche itself, so the comparison after the write
    // finds no change and no rubric set is swapped.
    if (nouveau)
        core::AjouteEnregistrement(rs);
    else
        rs.Edit();
    ecritChamp(rs, QStringLiteral("Nom"), fiche.nom);
    ecritChamp(rs, QStringLiteral("Adresse"), fiche.adresse);
    ecritChamp(rs, QStringLiteral("Suite"), fiche.suite);
    ecritChamp(rs, QStringLiteral("CpVille"), fiche.cpVille);
    ecritChamp(rs, QStringLiteral("Telephone"), fiche.telephone);
    ecritChamp(rs, QStringLiteral("Internet"), fiche.internet);
    ecritChamp(rs, QStringLiteral("Siret"), fiche.siret);
    ecritChamp(rs, QStringLiteral("Fax"), fiche.fax);
    ecritChamp(rs, QStringLiteral("DatDebN"), PremierJourMois(debutN));
    // A blank end month is stored as Null without going through FinDeMois, as PremierJourMois does
    // for a blank start.
    ecritChamp(rs, QStringLiteral("DatFinN"), finN.trimmed().isEmpty() ? vb::Variant(vb::Null) : core::FinDeMois(finN));
    ecritChamp(rs, QStringLiteral("DatDebN+1"), PremierJourMois(debutN1));
    ecritChamp(
        rs, QStringLiteral("DatFinN+1"), finN1.trimmed().isEmpty() ? vb::Variant(vb::Null) : core::FinDeMois(finN1));
    ecritChamp(rs, QStringLiteral("ExerEnCours"), short(ExerciceEnCours(exerciceN, exerciceN1)));
    ecritChamp(rs, QStringLiteral("NbreDec"), short(fiche.nbreDec));
    ecritChamp(rs, QStringLiteral("JournalOD"), fiche.journalOD);
    ecritChamp(rs, QStringLiteral("Monnaie"), fiche.monnaie == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("E"));
    // The legal rate, whatever the field holds: every conversion uses it.
    core::CreeDevisesEuroFranc(core::kFrancsParEuro);
    // A program without the financial module leaves both fields alone, so saving from it does not
    // wipe a link made elsewhere. Otherwise the flag is derived from the file name, not from
    // fiche.financier, which keeps the two in agreement.
    if (!core::programme().SansFinancier) {
        ecritChamp(rs, QStringLiteral("DossierF"), fiche.dossierF.trimmed());
        ecritChamp(rs, QStringLiteral("Financier"), !fiche.dossierF.trimmed().isEmpty());
    }
    ecritChamp(rs, QStringLiteral("APE"), fiche.ape);
    ecritChamp(rs, QStringLiteral("NII"), fiche.nii);
    ecritChamp(rs, QStringLiteral("Note"), fiche.note);
    ecritChamp(rs, QStringLiteral("DateDerModif"), vb::Variant(vb::Now()));
    ecritChamp(rs, QStringLiteral("TelMobile"), fiche.telMobile);
    ecritChamp(rs, QStringLiteral("SiteInternet"), fiche.siteInternet);
    ecritChamp(rs, QStringLiteral("RegFiscal"), fiche.regFiscal);
    const int statut = core::ValideEnregistrement(rs);
    core::FermeRecordset(rs);
    // When the row could not be written, the fiscal years, rubric sets and program state are left
    // untouched, in step with the row still stored. The log entry and the currency rows have
    // already been dealt with by then.
    if (statut != core::StatutOk) return;
    SynchroniseExercices();
    if (regimeCharge != fiche.regFiscal) EchangeRubriquesRegime(regimeCharge, fiche.regFiscal);
    core::DossierOuvert& d = core::dossier();
    // The state still holds the former name here. This test has to stay before ChargeDefSte, which
    // copies the stored name into it and would hide the change.
    if (fiche.nom != d.RaisonSocialeDossier) {
        // Set before the calls that follow, none of which is passed the new name.
        d.RaisonSocialeDossier = fiche.nom;
        servicesOuverture().Titre();
        EcritNomSte();
        if (!core::programme().SansFinancier && company::EstMaitreFinancier()) company::TransmetRaisonSociale();
    }
    // Brings the decimals, amount masks, OD journal and financial link into line with the row just
    // saved; the title is then set again, whether or not the name changed.
    ChargeDefSte();
    servicesOuverture().Titre();
    servicesChargement().MontreArreteEuro(core::dossier().MonnaieDossier != QLatin1String("E"));
}

} // namespace session
