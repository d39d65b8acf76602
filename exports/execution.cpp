/*
 * Runs an export: checks the definition, builds one SELECT from its zones, then copies the rows to
 * a table of another database, a workbook or a text file. LanceExport goes through prepare, which
 * ends with PrepareSortie, then hands zones and statement to EcritExport; a caller with its own
 * statement enters at EcritExport after the name and destination checks. The zone list ties the
 * steps together: zone i is column i of the statement and of the output. The checks complete the
 * names inside ExecutionExport, and the paths are worked out again from those names. A refused
 * check returns early with r.termine still false.
 */
#include "exports/execution.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "editions/criteres.h"
#include "exports/edificas.h"
#include "exports/formatage.h"
#include "exports/nomfichier.h"
#include "lists/export.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/dao/transaction.h"
#include "platform/vb/chaines.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "platform/win/chemins.h"
#include "print/classeur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace exports {

namespace {

    const QString kTitre = QStringLiteral("Export de données");
    const QString kNonEffectue = QStringLiteral("@L'export n'a pu être effectué.");
    // The callers go on only when the box returns 1, so Oui has to stay the first choice of the
    // list.
    const QString kOuiNon = QStringLiteral("+&Oui;-&Non");
    const QString kCrLf = QStringLiteral("\r\n");
    // The text file is written out each time this many bytes are waiting.
    constexpr qsizetype kTampon = 1 << 16;

    // For the kind TypeAccess the definition's `fichier` holds a table name, for the others a file
    // name; the messages built around this wording fit both.
    QString designation(const QString& type)
    {
        return type == TypeAccess ? QStringLiteral("de la table") : QStringLiteral("du fichier");
    }

    // A failure of a risky step: the message that tells it.
    struct Echec
    {
        // Carries the bare sentence: EcritExport puts "!#" before it and kNonEffectue after it
        // when it is shown.
        QString message;
    };

    // Null and Empty become an empty text here, so CStr only sees real values.
    QString valeurTexte(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    }

    // Keeps the separator: "C:\X\a.txt" gives "C:\X\" and "C:a.txt" gives "C:". lastIndexOf
    // returns -1 when nothing is found, so the maximum is negative only when neither character is
    // there. A "/" does not count as a folder mark, which is why CheminSortie tests for it apart.
    QString dossierDe(const QString& nom)
    {
        const qsizetype fin = std::max(nom.lastIndexOf(u'\\'), nom.lastIndexOf(u':'));
        return fin < 0 ? QString() : nom.left(fin + 1);
    }

    // A folder or a missing path answers false, so PrepareSortie has to test for a folder before
    // it relies on this.
    bool existeNonVide(const QString& chemin)
    {
        const QFileInfo info(chemin);
        return info.isFile() && info.size() > 0;
    }

    // The zones of the definition that name a field of the table, stopping at the first blank item.
    QList<ZoneExportee> zonesExportees(dao::Database& db, const DefinitionExport& d)
    {
        QList<ZoneExportee> zones;
        // The name is read back from the database, so what follows uses the table's own spelling
        // and not the one typed.
        const QString table = db.tableDefs()(d.table.trimmed()).Name();
        const dao::Fields champs = db.tableDefs()(table).fields();
        for (const QString& item : d.zones) {
            if (item.trimmed().isEmpty()) break;
            const QString nom = RetourneNom(db, table, NomZone(item));
            if (nom.isEmpty()) {
                // An unknown field is told and left out while the others are kept; the run is
                // refused later only if no zone is left.
                core::MsgBoite(QStringLiteral("!#Le Champ ") + NomZone(item) + QStringLiteral(" n'existe pas dans cette table"), kTitre);
                continue;
            }
            const dao::Field f = champs(nom);
            // The last member, `entete`, is left empty, so the header line and the workbook's
            // first row fall back on the field's name.
            zones << ZoneExportee { item, f.Name(), f.Type(), f.Size(), LongueurZone(item), FormatZone(item), QString() };
        }
        return zones;
    }

    // Gives exactly `longueur` characters, by padding or by cutting: for a length of 4, "AB"
    // becomes "AB" and two blanks, "ABCDE" becomes "ABCD". The fixed columns of the undelimited
    // text rest on this.
    QString texteZone(const vb::Variant& v, const ZoneExportee& z)
    {
        return AppliqueFormat(v, z.type, z.format).leftJustified(z.longueur, u' ', true);
    }

    // Looks the name up without regard to case, so that a field is fetched by name only once it is
    // known to be there.
    bool aLeChamp(const dao::Fields& champs, const QString& nom)
    {
        for (int i = 0; i < champs.Count(); ++i)
            if (champs(i).Name().compare(nom, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // Creates the destination table from the zones' fields; false when refused (the user was told).
    bool creeTableAccess(dao::Database& source, const QString& table, dao::Database& base, const QString& nom,
        const QList<ZoneExportee>& zones)
    {
        try {
            dao::TableDef def = base.CreateTableDef(nom);
            const dao::Fields champs = source.tableDefs()(table).fields();
            for (const ZoneExportee& z : zones) {
                // A zone can come from a statement's own column that the source table lacks; only
                // its type and size are known then, so the new field gets no default value or
                // other property.
                if (!aLeChamp(champs, z.champ)) {
                    def.fields().Append(def.CreateField(z.champ, z.type, z.taille));
                    continue;
                }
                const dao::Field s = champs(z.champ);
                dao::Field f = def.CreateField(s.Name(), s.Type(), s.Size());
                f.setAttributes(s.Attributes());
                if (!s.DefaultValue().isEmpty()) f.setDefaultValue(s.DefaultValue());
                f.setRequired(s.Required());
                // AllowZeroLength has a meaning for text and memo fields only, so it is not copied
                // for the other types.
                if (s.Type() == dao::dbText || s.Type() == dao::dbMemo) f.setAllowZeroLength(s.AllowZeroLength());
                def.fields().Append(f);
            }
            // The table comes into being only here: an error on one of its fields, such as the
            // same name appended twice, leaves the destination database without it.
            base.tableDefs().Append(def);
            return true;
        } catch (const vb::Erreur& e) {
            // 3125 is the engine's error for an invalid name; any other number is told as a
            // structure problem.
            core::MsgBoite(e.numero() == 3125 ? QStringLiteral("!#Le nom de la table est incorrect.")
                                              : QStringLiteral("!#La structure de la nouvelle table est incorrecte.@Vérifiez que chaque "
                                                               "zone apparaît une seule fois dans@la liste de sélection avec une longueur non nulle."),
                kTitre);
            return false;
        }
    }

    // The checks before a run; the zones to export, none when refused (the user was told).
    QList<ZoneExportee> prepare(dao::Database& db, ExecutionExport& e, ResultatExportDonnees& r)
    {
        // A reference, not a copy: the trimmed names and the upper-cased kind stay in the caller's
        // definition, and EcritExport later reads them from there.
        DefinitionExport& d = e.definition;
        d.table = d.table.trimmed();
        d.type = d.type.trimmed().toUpper();
        if (d.table.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous devez sélectionner le nom de la table à exporter."), kTitre);
            r.champ = ChampExport::Table;
            return {};
        }
        // Checked again at each run: a loaded definition may name a table that is gone, or one
        // that is not the company's.
        if (!TableExportable(db, d.table)) {
            core::MsgBoite(QStringLiteral("!#Le nom de la table n'est pas valide."), kTitre);
            r.champ = ChampExport::Table;
            return {};
        }
        // The size test is needed besides contains, which looks for a substring: "DF" would be
        // found in the list, and so would an empty text.
        if (d.type.size() != 1 || !QStringLiteral("ADFPE").contains(d.type)) {
            core::MsgBoite(QStringLiteral("!#Vous devez choisir le type d'export."), kTitre);
            r.champ = ChampExport::Fichier;
            return {};
        }
        // The assignment inside the test is meant: r.champ keeps the field to go back to, or Aucun
        // when the name passes.
        if ((r.champ = VerifieNomFichier(d.type, d.fichier, e.dossierSociete)) != ChampExport::Aucun) return {};
        const QList<ZoneExportee> zones = zonesExportees(db, d);
        if (zones.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Veuillez sélectionner les zones à exporter."), kTitre);
            r.champ = ChampExport::Zones;
            return {};
        }
        // These kinds fit each value to its zone's length, so a length below 1 would leave no room
        // for it. The table and workbook kinds are let through without this check.
        if (d.type == TypePur || d.type == TypeDelimite || d.type == TypeFiscal) {
            for (const ZoneExportee& z : zones)
                if (z.longueur < 1) {
                    core::MsgBoite(QStringLiteral("!#Vous devez saisir une longueur correcte@pour chaque zone sélectionnée à exporter."), kTitre);
                    r.champ = ChampExport::Zones;
                    return {};
                }
        }
        // Comes last because it may ask a question or create a database, which should not happen
        // for a definition that the earlier checks refuse.
        return PrepareSortie(e, r) ? zones : QList<ZoneExportee> {};
    }

    // Brackets let the engine accept names holding blanks or reserved words.
    QString identifiant(const QString& nom)
    {
        return u'[' + nom + u']';
    }

} // namespace

// Works on the names as VerifieNomFichier left them, and may change them: the extension added here
// is written back to the definition, so that EcritExport computes the same path. For TypeAccess
// only the database is looked at; whether the table exists is settled in EcritExport, once the
// database is open.
bool PrepareSortie(ExecutionExport& e, ResultatExportDonnees& r)
{
    DefinitionExport& d = e.definition;
    if (d.type == TypeAccess) {
        d.nomAccess = d.nomAccess.trimmed();
        if (d.nomAccess.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous devez saisir le nom de la base réceptrice."), kTitre);
            r.champ = ChampExport::Base;
            return false;
        }
        // Only the part after the last separator is searched for a dot: "C:\Data.old\base" still
        // becomes "C:\Data.old\base.MDB".
        if (!ExtraitNomFichier(d.nomAccess).contains(u'.')) d.nomAccess += QStringLiteral(".MDB");
        const QString chemin = CheminSortie(d.nomAccess, e.dossierSociete);
        if (!QFileInfo(chemin).isFile()) {
            if (core::MsgBoite(QStringLiteral("?#La base ") + d.nomAccess + QStringLiteral(" n'existe pas.@Voulez-vous la créer ? "), kTitre,
                    QStringLiteral("&Oui;-&Non"))
                != 1) {
                r.champ = ChampExport::Base;
                return false;
            }
            try {
                // Created empty and closed at once: this proves that the path can be used, and
                // EcritExport opens the database again by itself.
                dao::Database base = dao::DBEngine().CreateDatabase(chemin, QString::fromLatin1(dao::dbLangGeneral));
                base.Close();
            } catch (const vb::Erreur&) {
                core::MsgBoite(QStringLiteral("!#Le nom de la base ") + d.nomAccess + QStringLiteral(" n'est pas correct.")
                        + QStringLiteral("@L'export n'a pas pu être effectué."),
                    kTitre);
                r.champ = ChampExport::Base;
                return false;
            }
        }
        return true;
    }
    // Has to come before the path is computed, so that the folder test and the question about an
    // existing file bear on the name with its extension.
    if (d.type == TypeExcel && !ExtraitNomFichier(d.fichier.trimmed()).contains(u'.'))
        d.fichier = d.fichier.trimmed() + QStringLiteral(".xlsx");
    const QString chemin = CheminSortie(d.fichier, e.dossierSociete);
    if (QFileInfo(chemin).isDir()) {
        core::MsgBoite(QStringLiteral("!#Le nom ") + designation(d.type) + QStringLiteral(" n'est pas correct.")
                + QStringLiteral("@L'export n'a pas pu être effectué."),
            kTitre);
        r.champ = ChampExport::Fichier;
        return false;
    }
    // An empty file is replaced without a question; one with content only when confirmed.
    if (existeNonVide(chemin)
        && core::MsgBoite(QStringLiteral("?#") + d.fichier.trimmed() + QStringLiteral(" existe déjà.@Confirmez-vous la procédure d'exportation ?"),
               kTitre, kOuiNon)
            != 1) {
        r.champ = ChampExport::Fichier;
        return false;
    }
    return true;
}

// With the company folder "C:\Dossier", "plan.txt" becomes "C:\Dossier\plan.txt" before its
// conversion to a Linux path; "D:\x\plan.txt" is converted as it stands. A name starting with "/"
// is already a Linux path and gets no folder in front.
QString CheminSortie(const QString& nom, const QString& dossierSociete)
{
    const QString n = nom.trimmed();
    if (dossierDe(n).isEmpty() && !n.startsWith(u'/')) {
        QString dossier = dossierSociete;
        if (!dossier.isEmpty() && !dossier.endsWith(u'\\') && !dossier.endsWith(u'/')) dossier += u'\\';
        return win::cheminLinux(dossier + n);
    }
    return win::cheminLinux(n);
}

// Checks the name before anything is opened. For TypeAccess it is a table name and only its
// characters matter; for the other kinds the folder is tested, and created if the user agrees. The
// tests run on a trimmed copy, and `nom` itself is not changed.
ChampExport VerifieNomFichier(const QString& type, const QString& nom, const QString& dossierSociete)
{
    const QString des = designation(type);
    const QString n = nom.trimmed();
    if (n.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous devez renseigner le nom ") + des + QStringLiteral(" à exporter ."), kTitre);
        return ChampExport::Fichier;
    }
    if (type == TypeAccess) {
        for (const QChar c : { QChar(u'.'), QChar(u':'), QChar(u'\\') })
            if (n.contains(c)) {
                core::MsgBoite(QStringLiteral("!#Le nom ") + des + QStringLiteral(" ne peut pas contenir le caractère '") + c + QStringLiteral("' "), kTitre);
                return ChampExport::Fichier;
            }
        return ChampExport::Aucun;
    }
    const QString dossier = dossierDe(n);
    // A folder of three characters or fewer, such as "C:\" or "C:", is not tested or offered for
    // creation. "C:\X\" has five and is.
    if (dossier.size() > 3) {
        const QString local = win::cheminLinux(dossier);
        if (!QFileInfo(local).isDir()) {
            if (core::MsgBoite(QStringLiteral("?#Le repertoire saisi n'existe pas.@Voulez-vous le créer ?"), kTitre, kOuiNon) != 1)
                return ChampExport::Fichier;
            // mkpath also creates the missing parent folders, so one question covers a path of
            // several levels.
            if (!QDir().mkpath(local)) {
                core::MsgBoite(QStringLiteral("!#Le nom ") + des + QStringLiteral(" n'est pas valide."), kTitre);
                return ChampExport::Fichier;
            }
        }
    }
    if (PointsDuChemin(n) > 1) {
        core::MsgBoite(QStringLiteral("!#Un nom de fichier ne peut pas contenir plusieurs points ."), kTitre);
        return ChampExport::Fichier;
    }
    (void)dossierSociete;
    return ChampExport::Aucun;
}

// With no separator, the values L'eau and 3 give 'L''eau','3'. With ";", the values a;b and c"d
// give "a;b";"c""d"; where the line also ends with the separator. Both forms end with CR LF.
QString LigneDelimitee(const QStringList& valeurs, const QString& separateur)
{
    // Blanks only: a tab is a separator of its own.
    const QString sep = vb::Trim(separateur);
    QStringList ecrites;
    ecrites.reserve(valeurs.size());
    if (sep.isEmpty()) {
        for (const QString& v : valeurs)
            ecrites << lists::TexteNeutre(v).replace(u'\'', QStringLiteral("''"));
        return u'\'' + ecrites.join(QStringLiteral("','")) + u'\'' + kCrLf;
    }
    for (const QString& v : valeurs) {
        QString t = lists::TexteNeutre(v);
        // The inner quotes are doubled before the outer ones are added; in the other order the
        // enclosing quotes would be doubled too. A value with neither a separator nor a quote is
        // written bare.
        if (t.contains(sep) || t.contains(u'"')) t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
        ecrites << t;
    }
    return ecrites.join(sep) + sep.front() + kCrLf;
}

// An empty list from prepare means refused, with r.champ already set. After that, the statement is
// assembled and EcritExport does the rest.
ResultatExportDonnees LanceExport(dao::Database& db, ExecutionExport& e)
{
    ResultatExportDonnees r;
    const QList<ZoneExportee> zones = prepare(db, e, r);
    if (zones.isEmpty()) return r;
    const QString table = db.tableDefs()(e.definition.table).Name();
    // The names as identifiers, the condition and sort as the filter window made them (its
    // values quoted).
    QStringList colonnes;
    // Each column carries its table's name, so it stays unambiguous if the FROM clause holds more
    // than one table. The order of the zones becomes the order of the columns, which EcritExport
    // reads by position.
    for (const ZoneExportee& z : zones)
        colonnes << identifiant(table) + u'.' + identifiant(z.champ);
    QString from = QStringLiteral("  ") + identifiant(table) + u' ';
    const QString condition = e.condition.trimmed();
    const QString tri = e.tri.trimmed();
    try {
        // Receives the fields of the condition and of the sort together, with `from`, and has to
        // run before `from` is placed in the two statements below.
        editions::SqlEdition(condition + QStringLiteral(" , ") + SansAscDesc(tri), from, &db);
    } catch (const vb::Erreur& err) {
        core::MsgBoite(QStringLiteral("!#") + err.description() + kNonEffectue, kTitre);
        return r;
    }
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    const QString instruction = QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from + where
        + (tri.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + tri) + QStringLiteral(" ;");
    // The count shares the FROM and WHERE of the read, so both bear on the same rows; the sort is
    // left out because it cannot change a count.
    EcritExport(db, e, r, zones, table, instruction, QStringLiteral("SELECT COUNT(*) FROM ") + from + where);
    return r;
}

// Goes through output, statement, rows and close inside one try block. Each failure ends in the
// same clean-up below, and r.termine is set only after the last step of the close. The kind must
// be a valid upper-case letter before the call, since front() needs a text that is not empty and
// the kind is not checked again here.
void EcritExport(dao::Database& db, ExecutionExport& e, ResultatExportDonnees& r, const QList<ZoneExportee>& zones,
    const QString& table, const QString& instruction, const QString& instructionCompte)
{
    const DefinitionExport& d = e.definition;
    const QChar type = d.type.front();
    core::SablierEcran sablier;

    QString enAttente; // the message of the risky step in progress
    QString erreurFin; // a structure error, told at the end
    dao::Database base;
    dao::Recordset destination;
    // Of these three, only the one for the chosen kind is filled; the clean-up and the row loop
    // test `texte` and rely on that.
    std::optional<dao::Transaction> transaction;
    std::optional<QSaveFile> texte;
    std::optional<print::ClasseurEnFlux> classeur;
    dao::Recordset rs;
    QByteArray tampon;
    try {
        // ---- the output
        if (type == TypeAccess) {
            const QString cheminBase = CheminSortie(d.nomAccess, e.dossierSociete);
            r.fichier = cheminBase;
            // Set before the step it describes and replaced by the next one, so that a database
            // error is told in the user's terms and not in the engine's.
            enAttente = QStringLiteral("La base ") + d.nomAccess + QStringLiteral(" ne peut pas être ouverte.");
            base = core::OuvreBase(cheminBase);
            const QString nomTable = d.fichier.trimmed();
            base.tableDefs().Refresh();
            // A table that already exists keeps its rows, and the new ones are added after them.
            // When the user declines the creation, or it fails, the run ends here without a second
            // message.
            if (!base.tableDefs().contains(nomTable)) {
                if (core::MsgBoite(QStringLiteral("?#La table ") + nomTable + QStringLiteral(" n'existe pas voulez-vous la créer ? "),
                        QStringLiteral("Attention"), kOuiNon)
                        != 1
                    || !creeTableAccess(db, table, base, nomTable, zones)) {
                    base.Close();
                    return;
                }
            }
            enAttente = QStringLiteral("Le nom ") + designation(d.type) + QStringLiteral(" n'est pas correct.");
            const dao::Fields champs = base.tableDefs()(nomTable).fields();
            // Rows are copied by position, so the table must have the same number of fields under
            // the same names in the same order: three zones against a table of four fields are
            // refused. A table just created passes through the same test.
            if (champs.Count() != zones.size()) {
                erreurFin = QStringLiteral("La table ") + nomTable + QStringLiteral(" contient ") + QString::number(champs.Count())
                    + QStringLiteral(" champs .") + QStringLiteral("@ Vous essayez d'en exporter ") + QString::number(zones.size());
            } else {
                for (int i = 0; i < champs.Count() && erreurFin.isEmpty(); ++i)
                    if (champs(i).Name().compare(zones[i].champ, Qt::CaseInsensitive) != 0)
                        erreurFin = QStringLiteral("La structure de la table ") + nomTable + QStringLiteral(" est différente")
                            + QStringLiteral("@ du fichier que vous essayez d' exporter ");
            }
            if (!erreurFin.isEmpty()) {
                base.Close();
                core::MsgBoite(QStringLiteral("!#") + erreurFin + kNonEffectue, kTitre);
                return;
            }
            destination = core::OuvreRecordsetTable(base, nomTable, dao::dbOpenTable);
        } else {
            r.fichier = CheminSortie(d.fichier, e.dossierSociete);
            if (type == TypeExcel) {
                enAttente = QStringLiteral("Le fichier ") + d.fichier.trimmed() + QStringLiteral(" n'a pas été généré.");
                classeur.emplace(r.fichier, table);
            } else {
                enAttente = QStringLiteral("Le contenu ") + designation(d.type) + QStringLiteral(" ne peut être modifié.");
                // QSaveFile writes to a temporary file; the former file stays as it is until
                // commit.
                texte.emplace(r.fichier);
                if (!texte->open(QIODevice::WriteOnly)) throw Echec { enAttente };
            }
        }

        // ---- the statement
        r.instruction = instruction;
        enAttente = QStringLiteral("Vérifiez la cohérence des filtres ou des tris définis.");
        // The rows are counted first, for the progress, then read once, forward: none of them
        // stays in memory.
        long total = 0;
        {
            dao::Recordset compte = db.OpenRecordset(instructionCompte, dao::dbOpenForwardOnly);
            // The block closes the count before the main read is opened.
            total = compte.Eof() ? 0 : long(vb::CDbl(compte(0).Value()));
            compte.Close();
        }
        rs = db.OpenRecordset(r.instruction, dao::dbOpenForwardOnly);
        // From here on a database error has no prepared message, and its own description is shown
        // instead.
        enAttente.clear();

        // ---- the rows
        if (!rs.Eof()) total = std::max(1L, total);
        const int n = int(zones.size());
        if (total > 0) {
            if (type == TypeDelimite && d.enEntete) {
                QStringList noms;
                for (const ZoneExportee& z : zones)
                    noms << (z.entete.isEmpty() ? z.champ : z.entete).trimmed();
                // The header goes through the same quoting as the values, so a title holding the
                // separator does not shift the columns.
                tampon += codepage::toCp1252(LigneDelimitee(noms, d.separateur));
            }
            if (type == TypeExcel)
                for (int i = 0; i < n; ++i)
                    classeur->EcritTexte(1, i + 1, zones[i].entete.isEmpty() ? zones[i].champ : zones[i].entete);
            // Opened after the table's creation, so a table made for this run stays, empty, when
            // its rows are taken back.
            if (type == TypeAccess) transaction.emplace(dao::DBEngine().Workspaces(0));
            if (e.progression) e.progression(0, total);
        }
        QStringList valeurs;
        for (; !rs.Eof(); rs.MoveNext()) {
            // The number of the row being written, counted from 1, for the messages; r.lignes
            // moves only once the row is done.
            const long ligne = r.lignes + 1;
            if (type == TypeAccess) {
                try {
                    destination.AddNew();
                    for (int i = 0; i < n; ++i)
                        destination(i) = rs(i).Value();
                    destination.Update();
                } catch (const vb::Erreur& err) {
                    throw Echec { QStringLiteral("La ligne ") + QString::number(ligne) + QStringLiteral(" n'a pas pu être ajoutée à la table ")
                        + d.fichier.trimmed() + QStringLiteral(" :@") + err.description() };
                }
            } else if (type == TypeExcel) {
                for (int i = 0; i < n; ++i) {
                    const ZoneExportee& z = zones[i];
                    const vb::Variant v = core::ValeurChamp(rs, i);
                    // Sheet row 1 holds the titles, so data row 1 goes to sheet row 2. Numbers
                    // stay numbers so that they can be summed; the zone's format is not applied in
                    // a workbook.
                    if (TypeNumerique(z.type))
                        classeur->EcritNombre(ligne + 1, i + 1, vb::CDbl(v));
                    else if (z.type == dao::dbText || z.type == dao::dbDate)
                        classeur->EcritTexte(ligne + 1, i + 1, valeurTexte(v));
                    else if (z.type == dao::dbMemo)
                        classeur->EcritTexte(ligne + 1, i + 1, SansRetour(valeurTexte(v), z.longueur));
                    else
                        classeur->EcritTexte(ligne + 1, i + 1, QStringLiteral("Memo or Binary Data"));
                }
            } else if (type == TypeFiscal) {
                QString enregistrement;
                for (int i = 0; i < n; ++i) {
                    const ZoneExportee& z = zones[i];
                    // No result means that the value does not fit. The whole run stops then, where
                    // texteZone would cut the value without a word.
                    const std::optional<QString> t = FormateFiscal(core::ValeurChamp(rs, i), z.type, z.longueur);
                    if (!t)
                        throw Echec { QStringLiteral("La valeur de la zone ") + NomZone(z.item) + QStringLiteral(" de la ligne ")
                            + QString::number(ligne) + QStringLiteral(" dépasse sa longueur de ") + QString::number(z.longueur)
                            + QStringLiteral(" caractères.") };
                    // The character of code 14 follows each zone, the last one included, and the
                    // record ends with LF alone: A and B give A, 14, B, 14, LF.
                    enregistrement += *t + QChar(14);
                }
                tampon += codepage::toCp1252(enregistrement + u'\n');
            } else {
                valeurs.clear();
                for (int i = 0; i < n; ++i) {
                    QString t = texteZone(core::ValeurChamp(rs, i), zones[i]);
                    // The value is first cut to its length, then loses its blanks on both sides.
                    // The undelimited kind keeps them, since its columns are found by position.
                    if (type == TypeDelimite && d.suppression) t = t.trimmed();
                    valeurs << t;
                }
                tampon += codepage::toCp1252(type == TypeDelimite ? LigneDelimitee(valeurs, d.separateur) : valeurs.join(QString()) + kCrLf);
            }
            if (texte && tampon.size() >= kTampon) {
                // A short write, as on a full disk, counts as a failure; going on would leave a
                // hole in the file.
                if (texte->write(tampon) != tampon.size()) throw Echec { QStringLiteral("Le contenu ") + designation(d.type) + QStringLiteral(" ne peut être modifié.") };
                tampon.clear();
            }
            ++r.lignes;
            // Capped because the count is only a bound, and rows may have been added since it was
            // taken.
            if (e.progression) e.progression(std::min(r.lignes, total), total);
        }
        rs.Close();

        // ---- the close: each output whole, or nothing
        if (type == TypeAccess) {
            // Validated while the recordset and the database are still open. There is no
            // transaction when no row was expected.
            if (transaction) transaction->valide();
            transaction.reset();
            destination.Close();
            base.Close();
        } else if (type == TypeExcel) {
            // Without rows the workbook is not finished and no file is made, yet the run still
            // counts as ended and the last message tells that nothing was found.
            if (r.lignes > 0) {
                QString erreur;
                if (!classeur->Termine(erreur))
                    throw Echec { QStringLiteral("Le fichier ") + d.fichier.trimmed() + QStringLiteral(" n'a pas été généré.") };
            }
            classeur.reset();
        } else {
            // Writes what is left in the buffer, then commit gives the file its name. Without rows
            // a text file is still put in place, replacing the former one.
            if (texte->write(tampon) != tampon.size() || !texte->commit())
                throw Echec { QStringLiteral("Le contenu ") + designation(d.type) + QStringLiteral(" ne peut être modifié.") };
        }
        r.termine = true;
    } catch (const Echec& echec) {
        enAttente = echec.message;
    } catch (const vb::Erreur& err) {
        // The prepared message wins; the engine's description serves only when none is pending.
        if (enAttente.isEmpty()) enAttente = err.description();
    }
    if (!r.termine) {
        // Nothing half-written stays: the rows added are taken back, the file is not replaced.
        r.lignes = 0;
        // Dropped without valide, which takes the rows back, and before the recordsets and the
        // database are closed. The isNothing tests are needed because the failure may have come
        // before any of them was opened.
        transaction.reset();
        if (!rs.isNothing()) rs.Close();
        if (!destination.isNothing()) destination.Close();
        if (!base.isNothing()) base.Close();
        if (texte) texte->cancelWriting();
        texte.reset();
        classeur.reset();
        if (e.progression) e.progression(0, 0);
        core::MsgBoite(QStringLiteral("!#") + enAttente + kNonEffectue, kTitre);
        return;
    }
    if (e.progression) e.progression(0, 0);
    const QString titre = kTitre + QStringLiteral(" Terminé");
    // Reached only by a run that went to its end, so 0 here means that no row matched, not that
    // the export failed.
    if (r.lignes == 0)
        core::MsgBoite(QStringLiteral("!#Aucune donnée trouvée pour ces critères !"), titre);
    else if (r.lignes == 1)
        core::MsgBoite(QStringLiteral("i# 1 enregistrement généré."), titre);
    else
        core::MsgBoite(QStringLiteral("i# ") + QString::number(r.lignes) + QStringLiteral(" enregistrements générés."), titre);
}

} // namespace exports
