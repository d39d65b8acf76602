/*
 * Produces the trial balance file from the entry lines grouped by account, then hands it over on
 * disk or by mail. LanceExportBalance drives the run: it resolves the columns, checks the settings
 * and prepares the output, builds the condition and the statement, and leaves the writing to
 * EcritExport. The definition in ExecutionBalance is shared with the caller and is corrected along
 * the way, while a separate ExecutionExport carries the form the writers use. LivreBalance comes
 * afterwards and works from the result of that run. The remaining functions supply defaults and
 * convert settings between their displayed, stored and written forms.
 */
#include "exports/balance.h"

#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "exchange/envoi.h"
#include "exports/nomfichier.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QFileInfo>

namespace exports {

namespace {

    const QString kTitreBalance = QStringLiteral("Export de données");
    const QString kCrLfBalance = QStringLiteral("\r\n");

    // The statement's four fields, in the order they are written.
    struct ChampBalance
    {
        const char* nom;
        int type;
        int taille;
    };
    // Paired by position with ColonnesBalance, and the names match the columns selected by
    // InstructionBalance (Debit and Credit are aliases there). A change of order or name has to be
    // made in all three places.
    constexpr ChampBalance kChamps[] = {
        { "Compte", dao::dbText, 9 },
        { "Nom", dao::dbText, 30 },
        { "Debit", dao::dbCurrency, 8 },
        { "Credit", dao::dbCurrency, 8 },
    };

    // The zones of the run: field i of the statement with the length and format of column i
    // (the default column when the definition has fewer); kind "A" names each after the field of
    // the source table its title designates, as its destination table is made from them.
    QList<ZoneExportee> zonesBalance(dao::Database& db, const DefinitionExport& d)
    {
        const QStringList defauts = ColonnesBalance();
        const bool source = d.type == TypeAccess && TableExportable(db, d.table);
        QList<ZoneExportee> zones;
        for (int i = 0; i < 4; ++i) {
            // A missing or blank column falls back to the default at the same position, so four
            // zones always come out. With two columns in the definition, the third and fourth
            // become "Débit N" and "Crédit N", 15 wide.
            const QString item = i < d.zones.size() && !d.zones[i].trimmed().isEmpty() ? d.zones[i] : defauts[i];
            ZoneExportee z { item, QString::fromLatin1(kChamps[i].nom), kChamps[i].type, kChamps[i].taille, LongueurZone(item),
                FormatZone(item), QString::fromLatin1(kChamps[i].nom) };
            if (source) {
                // A title that matches no field of the source table leaves the statement's own
                // field name in place, so the zone is never nameless.
                const QString nom = RetourneNom(db, d.table.trimmed(), NomZone(item));
                if (!nom.isEmpty()) z.champ = nom;
            }
            zones << z;
        }
        return zones;
    }

    // Stops at the first refusal, with r.champ telling the wizard which input to return to. It
    // edits b.definition through a reference and fills e only once the settings have passed,
    // because PrepareSortie needs the finished definition.
    bool verifie(dao::Database& db, ExecutionBalance& b, ExecutionExport& e, ResultatExportDonnees& r, const QList<ZoneExportee>& zones)
    {
        (void)db;
        DefinitionExport& d = b.definition;
        d.table = d.table.trimmed();
        d.type = d.type.trimmed().toUpper();
        if (d.table.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous devez sélectionner le nom de la table à exporter."), kTitreBalance);
            r.champ = ChampExport::Table;
            return false;
        }
        // The size test is needed because contains does a substring search: an empty type or "DF"
        // would otherwise be accepted.
        if (d.type.size() != 1 || !QStringLiteral("ADFPE").contains(d.type)) {
            core::MsgBoite(QStringLiteral("!#Vous devez choisir le type d'export."), kTitreBalance);
            r.champ = ChampExport::Fichier;
            return false;
        }
        // The file's name (for kind "A" the database's), then the destination table of kind "A".
        if ((r.champ = VerifieNomFichier(TypeDelimite, d.fichier, b.dossierSociete)) != ChampExport::Aucun) return false;
        // For kind "A" two names are checked: the database above, then the destination table here.
        // A refusal of the table is reported as Base, whatever field VerifieNomFichier returned,
        // so that the two can be told apart.
        if (d.type == TypeAccess && VerifieNomFichier(TypeAccess, b.tableAccess, b.dossierSociete) != ChampExport::Aucun) {
            r.champ = ChampExport::Base;
            return false;
        }
        // Kinds "A" and "E" skip this test, so a column length below 1 does not stop them.
        if (d.type == TypePur || d.type == TypeDelimite || d.type == TypeFiscal)
            for (const ZoneExportee& z : zones)
                if (z.longueur < 1) {
                    core::MsgBoite(QStringLiteral("!#Vous devez saisir une longueur correcte@pour chaque zone sélectionnée à exporter."), kTitreBalance);
                    r.champ = ChampExport::Zones;
                    return false;
                }
        e.definition = d;
        // Only the run's copy receives the real tab character; b.definition keeps the readable
        // "TAB" that the wizard shows.
        e.definition.separateur = SeparateurEcrit(d.separateur);
        // Rebuilt from the resolved zones, so the defaults that filled missing columns reach the
        // writers too.
        e.definition.zones.clear();
        for (const ZoneExportee& z : zones)
            e.definition.zones << z.item;
        // The two names change places for kind "A": the wizard keeps the database in fichier,
        // whereas the run expects it in nomAccess and the destination table in fichier. The copy
        // back after PrepareSortie reverses this.
        if (d.type == TypeAccess) {
            e.definition.nomAccess = d.fichier;
            e.definition.fichier = b.tableAccess.trimmed();
        }
        e.dossierSociete = b.dossierSociete;
        e.progression = b.progression;
        if (!PrepareSortie(e, r)) return false;
        // The names as the run completed them, for the wizard to show.
        d.fichier = d.type == TypeAccess ? e.definition.nomAccess : e.definition.fichier;
        return true;
    }

} // namespace

// Kind "D" and any unrecognised kind end up with "txt".
QString ExtensionBalance(const QString& type)
{
    const QString t = type.trimmed().toUpper();
    if (t == TypePur || t == TypeFiscal) return QStringLiteral("dat");
    if (t == TypeExcel) return QStringLiteral("xls");
    if (t == TypeAccess) return QStringLiteral("mdb");
    return QStringLiteral("txt");
}

// For kind "P", "C:\a.b\bal.old.txt" gives "C:\a.b\bal.dat": the search starts after the last
// separator, and everything from the first "." of the name is replaced. Without a separator,
// lastIndexOf returns -1 and the search starts at 0.
QString NomFichierBalance(const QString& type, const QString& fichier, const QString& repDonnees, const QString& codeDossier)
{
    const QString extension = ExtensionBalance(type);
    if (fichier.isEmpty()) return repDonnees + codeDossier + QStringLiteral("\\expbal.") + extension;
    // The first "." of the file's own name: a "." of a folder never cuts the path.
    const qsizetype debutNom = std::max(fichier.lastIndexOf(u'\\'), fichier.lastIndexOf(u'/')) + 1;
    const qsizetype point = fichier.indexOf(u'.', debutNom);
    return point < 0 ? fichier : fichier.left(point + 1) + extension;
}

bool SansPageColonnes(const QString& type)
{
    const QString t = type.trimmed().toUpper();
    return t != TypePur && t != TypeFiscal;
}

// Looser than SeparateurEcrit: "tabulation" becomes "TAB" here, but SeparateurEcrit would return
// it unchanged since it compares the whole trimmed text.
QString SeparateurBalance(const QString& separateur)
{
    return separateur.contains(QStringLiteral("TAB"), Qt::CaseInsensitive) ? QStringLiteral("TAB") : separateur;
}

QString SeparateurEcrit(const QString& separateur)
{
    return separateur.trimmed().compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0 ? QStringLiteral("\t")
                                                                                        : separateur;
}

QStringList ColonnesBalance()
{
    return { ItemZone(QStringLiteral("Compte"), 9), ItemZone(QStringLiteral("Nom"), 30), ItemZone(QStringLiteral("Débit N"), 15),
        ItemZone(QStringLiteral("Crédit N"), 15) };
}

// Refuses only what ValNum reads as zero; the lower bound of 1 for kinds "P", "D" and "F" is
// enforced in verifie when the run starts.
QString RefusLongueur(const QString& longueur)
{
    return core::ValNum(vb::Variant(longueur)) == 0 ? QStringLiteral("Vous devez saisir une longueur non nulle.") : QString();
}

// No file name is set here; the caller supplies one, for instance from NomFichierBalance.
DefinitionExport DefinitionBalance()
{
    DefinitionExport d;
    d.table = QStringLiteral("PLANCP");
    d.type = QString(TypeDelimite);
    d.enEntete = true;
    d.suppression = true;
    d.zones = ColonnesBalance();
    return d;
}

std::optional<DefinitionExport> LitDefinitionBalance(dao::Database& db, const QString& nom)
{
    // A 45-character path cut to 40 in nomAccess is recovered from fichier, which begins with the
    // same text and is longer. An empty nomAccess is a prefix of any text, so a non-empty fichier
    // is kept in that case too.
    std::optional<DefinitionExport> d = LitDefinition(db, nom);
    // NomAccess holds 40 characters, FichierExporte 50: the longer of the same name is kept.
    if (d && !(d->fichier.startsWith(d->nomAccess) && d->fichier.size() > d->nomAccess.size())) d->fichier = d->nomAccess;
    return d;
}

// Taken by value, so setting nomAccess does not touch the caller's definition.
void EcritDefinitionBalance(dao::Database& db, DefinitionExport definition)
{
    definition.nomAccess = definition.fichier;
    EcritDefinition(db, definition);
}

QString CritereBalance(const QString& conditionDates, const QString& conditionComptes)
{
    QStringList parties;
    // Blank conditions are dropped before the join, which avoids a dangling " AND " in the
    // statement.
    for (const QString& c : { conditionDates.trimmed(), conditionComptes.trimmed() })
        if (!c.isEmpty()) parties << c;
    return parties.join(QStringLiteral(" AND "));
}

QString CritereBalance(const ExecutionBalance& b)
{
    core::ChampPeriode du { b.du, QStringLiteral("D JMA RCH Obl=N") };
    core::ChampPeriode au { b.au, QStringLiteral("D JMA RCH Obl=N") };
    const QString dates = core::FiltreDate(&du, &au, QStringLiteral("ECRITURES"), QStringLiteral("DATE"));
    // Blank account text means no restriction and adds no condition.
    const QString comptes = b.comptes.trimmed().isEmpty()
        ? QString()
        : editions::CritereSQL(b.comptes.trimmed(), QStringLiteral("ECRITURES"), QStringLiteral("COMPTE"));
    return CritereBalance(dates, comptes);
}

// The inner join leaves out entry lines whose account is not in PlanCp. Nom is in the GROUP BY
// because it is selected without an aggregate.
QString InstructionBalance(const QString& condition)
{
    const QString c = condition.trimmed();
    return QStringLiteral("SELECT Ecritures.Compte, PlanCp.Nom, SUM(") + core::SqlDebitSigne(QStringLiteral("Ecritures"))
        + QStringLiteral(") as Debit, SUM(") + core::SqlCreditSigne(QStringLiteral("Ecritures"))
        + QStringLiteral(") as Credit FROM Ecritures INNER JOIN PlanCp ON Ecritures.Compte = PlanCp.Compte ")
        + (c.isEmpty() ? QString() : QStringLiteral("WHERE ") + c + u' ') + QStringLiteral("GROUP BY Ecritures.Compte, PlanCp.Nom");
}

ResultatExportDonnees LanceExportBalance(dao::Database& db, ExecutionBalance& b)
{
    ResultatExportDonnees r;
    // Must come before zonesBalance, which compares the type exactly with TypeAccess: " a " would
    // otherwise miss the field names of the source table.
    b.definition.type = b.definition.type.trimmed().toUpper();
    const QList<ZoneExportee> zones = zonesBalance(db, b.definition);
    ExecutionExport e;
    if (!verifie(db, b, e, r, zones)) return r;
    QString condition;
    // A vb::Erreur raised while the typed dates or accounts are turned into conditions is shown to
    // the user and ends the run before EcritExport.
    try {
        condition = CritereBalance(b);
    } catch (const vb::Erreur& err) {
        core::MsgBoite(QStringLiteral("!#") + err.description() + QStringLiteral("@L'export n'a pu être effectué."), kTitreBalance);
        return r;
    }
    const QString instruction = InstructionBalance(condition);
    // Uses the name as the database spells it when the definition's table can be exported, and
    // PlanCp otherwise.
    const QString table = TableExportable(db, b.definition.table) ? db.tableDefs()(b.definition.table).Name() : QStringLiteral("PlanCp");
    // The progress is bounded by the chart's accounts (a balance has a row per account at most):
    // counting the grouped statement itself would read every line twice.
    EcritExport(db, e, r, zones, table, instruction, QStringLiteral("SELECT COUNT(*) FROM PlanCp"));
    return r;
}

QString TexteErreurBalance()
{
    return QStringLiteral("Une erreur s'est produite lors de l'export. ") + kCrLfBalance;
}

// reussi stays false until one of the two successful ends sets it, so each early return counts as
// a failure. Call it with the result of a finished run: fichierSaisi gives the path shown or sent,
// and run.fichier replaces it when it has no folder.
IssueBalance LivreBalance(const ResultatExportDonnees& run, const QString& fichierSaisi, const EnvoiBalance& envoi)
{
    IssueBalance issue;
    if (!run.termine) {
        issue.texte = QStringLiteral("L'export n'a pas été réalisé.");
        return issue;
    }
    QString fichier = fichierSaisi.trimmed();
    issue.fichier = run.fichier;
    // A name without folder was written in the company's folder.
    if (DossierDuChemin(fichier).isEmpty()) fichier = run.fichier;
    const QString fait = QStringLiteral("L'export est maintenant réalisé.") + kCrLfBalance;
    if (!envoi.envoyer) {
        issue.reussi = true;
        issue.texte = fait + QStringLiteral("L'export a été généré dans le fichier ")
            + win::cheminPourUtilisateur(fichier) + QStringLiteral(". ");
        return issue;
    }
    // The file as the run completed its name; the archive beside it, named after it.
    QString zip;
    // zip stays empty unless an archive is asked for, and the clean-up after sending relies on
    // that to leave the export file alone. If compression fails, nothing is mailed and
    // issue.fichier still names the export.
    if (envoi.compresser) {
        if (!exchange::CompresseFichiers(fichier, zip)) {
            issue.texte = TexteErreurBalance();
            return issue;
        }
        fichier = zip;
        issue.fichier = win::cheminLinux(zip);
    }
    const exchange::EtatDestinataires& etat = exchange::destinataires();
    // Addresses held in the exchange module's shared state take precedence; the recipients of
    // envoi serve only when there are none.
    const QString destinataires = etat.AdressesDestinataires.isEmpty() ? envoi.destinataires : etat.AdressesDestinataires;
    const bool envoye = exchange::EnvoiMail(QStringLiteral("Balance : ") + envoi.nom, destinataires, fichier);
    if (!envoye) {
        // The archive stays: it is what the user sends again by other means.
        core::MsgBoite(QStringLiteral("!#Le fichier d'export n'a pas pu être envoyé."), kTitreBalance);
        issue.texte = TexteErreurBalance();
        return issue;
    }
    // The mail program reads its own copy: once sent, the archive goes.
    if (!zip.isEmpty()) QFile::remove(win::cheminLinux(zip));
    issue.reussi = true;
    issue.texte = fait + QStringLiteral("Le fichier a été envoyé par mail à ") + envoi.destinataires
        + QStringLiteral(". ") + QStringLiteral("Une copie du fichier envoyé a été enregistrée sur ")
        + win::cheminPourUtilisateur(fichier) + QStringLiteral(". ");
    return issue;
}

bool GenereMail_OLD(const QString& sujet, const QString& destinataires, const QString& fichier)
{
    // A name made only of blanks counts as empty; the subject and recipients are passed on
    // unchecked.
    if (fichier.trimmed().isEmpty()) return false;
    return exchange::EnvoiMail(sujet, destinataires, fichier.trimmed());
}

} // namespace exports
