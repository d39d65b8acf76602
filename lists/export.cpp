/*
 * Exports the rows of a list to the clipboard, a text file, a workbook, an XML document or a table
 * of an Access database. ExporteListe settles the destination through DemandesExport, chooses
 * where the rows are read from, opens the output, then runs one loop that turns each row into the
 * chosen form, with a closing step per form. The rows come from the list's own recordset or from a
 * forward-only one opened on the same statement. A vb::Erreur raised while opening, reading or
 * closing ends in one handler that closes the outputs and shows a message.
 */
#include "lists/export.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "dialogs/saisie.h"
#include "lists/liste.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "print/affichage.h"
#include "print/classeur.h"
#include "print/documentxml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace lists {

namespace {

    const QString kExport = QStringLiteral("Export");
    const QString kAvertissement = QStringLiteral("Avertissement");
    const QString kOuiNon = QStringLiteral("&Oui;-+&Non");
    const QString kCrLf = QStringLiteral("\r\n");

    // What an export keeps of a shown column: where to read it, what to call it, how to format it,
    // and the type and size that set the Access field or the fixed text width.
    struct ColonneExportee
    {
        int champ = 0; // the field's position in the list's recordset
        QString nom;
        QString titre;
        QString format;
        int type = 0;
        long taille = 0;
    };

    QList<ColonneExportee> colonnesExportees(Liste& liste)
    {
        QList<ColonneExportee> c;
        const dao::Fields champs = liste.GetRcs().fields();
        // A list column goes with the field at the same position; columns past the last field are
        // dropped, and so are hidden ones (width 0 or less). The original position is kept in
        // champ: with the second of three columns hidden, the result holds the fields 0 and 2.
        for (qsizetype i = 0; i < liste.colonnes().size() && i < champs.Count(); ++i) {
            const ColonneListe& col = liste.colonnes().at(i);
            if (col.largeur <= 0) continue;
            const dao::Field f = champs(int(i));
            c << ColonneExportee { int(i), f.Name(), col.titre, col.format, f.Type(), long(f.Size()) };
        }
        return c;
    }

    bool estTypeNumerique(int type)
    {
        // Relies on the DAO type numbers, where byte, integer, long, currency, single and double
        // follow each other from 2 to 7. Boolean (1) and date (8) fall outside.
        return type >= dao::dbByte && type <= dao::dbDouble;
    }

    bool sansExtension(const QString& fichier)
    {
        // Both separators are cut, as the path may be in Windows or Linux form, and a dot in a
        // folder name does not count: "C:\a.b\liste" has no extension.
        const QString nom = fichier.section(u'\\', -1).section(u'/', -1);
        return !nom.contains(u'.');
    }

    bool estClasseur(FormeExport f)
    {
        return f == FormeExport::Excel5 || f == FormeExport::Excel97;
    }

    // A file destination: chosen, its replacement confirmed, its name tried. Empty when refused.
    QString choisitFichier(FormeExport forme, DemandesExport& demandes, QString& nomAffiche)
    {
        const bool texte = forme == FormeExport::Ascii || forme == FormeExport::AsciiDelimite;
        // The workbook is an Office Open XML file: its own extension, so that every spreadsheet opens it.
        const QString extension = texte ? QStringLiteral("TXT")
            : estClasseur(forme)        ? QStringLiteral("XLSX")
                                        : QStringLiteral("XLS");
        QString fichier;
        if (!demandes.ChoisitFichier(fichier, extension) || fichier.trimmed().isEmpty()) return {};
        // Only the forms other than text get a missing extension: "liste" becomes "liste.xlsx" for
        // a workbook and "liste.xls" for the XML document, while a text file keeps the name as
        // given.
        if (!texte && sansExtension(fichier)) fichier += u'.' + extension.toLower();
        const QString local = win::cheminLinux(fichier);
        if (QFileInfo::exists(local)) {
            if (core::MsgBoite(QStringLiteral("?#Le fichier \"") + fichier
                        + QStringLiteral(
                            "\" existe déjà.@Son contenu actuel sera perdu.@Confirmez-vous l'export ?"),
                    kAvertissement, kOuiNon)
                != 1)
                return {};
            // The old file goes as soon as its loss is confirmed, before any row is read.
            QFile::remove(local);
        }
        // Opening for writing creates the file, which shows that the path can be used before the
        // export starts. The empty trial file is removed at once; the writer of the chosen form
        // creates it again from the returned path.
        QFile essai(local);
        if (QFileInfo(local).isDir() || !essai.open(QIODevice::WriteOnly)) {
            core::MsgBoite(QStringLiteral("!#Nom de fichier incorrect"), kExport);
            return {};
        }
        essai.close();
        essai.remove();
        nomAffiche = fichier;
        return local;
    }

    // The database destination of a table export, opened (created when missing); Nothing when
    // refused. `nomTable` receives the table's name, its replacement confirmed.
    dao::Database choisitBase(DemandesExport& demandes, QString& fichier, QString& nomTable)
    {
        if (!demandes.ChoisitBase(fichier) || fichier.trimmed().isEmpty()) return {};
        if (sansExtension(fichier)) fichier += QStringLiteral(".mdb");
        const QString local = win::cheminLinux(fichier);
        dao::Database db;
        if (QFileInfo(local).isFile()) {
            // A failed opening, whether thrown or returned as Nothing, leads to the same refusal
            // below.
            try {
                db = core::OuvreBase(fichier);
            } catch (const vb::Erreur&) {
            }
            if (db.isNothing()) {
                core::MsgBoite(QStringLiteral("!#Le fichier \"") + fichier
                        + QStringLiteral(
                            "\" n'est pas une base de données.@Il ne peut être choisi comme destination..."),
                    kExport);
                return {};
            }
        } else {
            db = dao::DBEngine().CreateDatabase(fichier, dao::dbLangGeneral);
        }
        // Looking up a missing table raises an error, which is the ordinary case here: only a
        // database that has a table "DefSte" is refused. The same test tells further down whether
        // the chosen table name is taken.
        bool societe = false;
        try {
            db.tableDefs()(QStringLiteral("DefSte"));
            societe = true;
        } catch (const vb::Erreur&) {
        }
        // From here on each refusal closes db itself, because the caller receives Nothing and
        // could no longer do it.
        if (societe) {
            db.Close();
            core::MsgBoite(QStringLiteral("!#Cette base de données est une base QOR.@Elle ne peut être "
                                          "choisie comme destination..."),
                kExport);
            return {};
        }
        QString nom;
        // A cancelled question and a blank name both end as an empty name. The blanks are trimmed
        // before the cut to 60 characters, so they do not use up the length.
        if (demandes.DemandeNomTable(nom))
            nom = nom.trimmed().left(60);
        else
            nom.clear();
        if (nom.isEmpty()) {
            db.Close();
            core::MsgBoite(
                QStringLiteral("!#Le nom n'a pas été saisi. Export annulé"), QStringLiteral("Erreur"));
            return {};
        }
        bool existe = false;
        try {
            db.tableDefs()(nom);
            existe = true;
        } catch (const vb::Erreur&) {
        }
        if (existe) {
            if (core::MsgBoite(QStringLiteral("?#La table \"") + nom
                        + QStringLiteral("\" existe déjà dans \"") + fichier
                        + QStringLiteral("\".@Son contenu actuel sera perdu.@Confirmez-vous l'export ?"),
                    kAvertissement, kOuiNon)
                != 1) {
                db.Close();
                return {};
            }
            // The old table must be gone before ExporteListe creates the new one under the same
            // name, so a failed removal ends the export.
            if (core::SupprimeTable(db, nom) != 0) {
                db.Close();
                return {};
            }
        }
        nomTable = nom;
        return db;
    }

    // The positions of the key fields of the list among a recordset's fields, found as GetID
    // finds them; empty when one of them is not there.
    QList<int> positionsCle(dao::Recordset& rs, const QStringList& champsID)
    {
        QList<int> positions;
        try {
            const dao::Fields champs = rs.fields();
            for (const QString& cle : champsID) {
                // A field of that name wins; otherwise the first field whose source field has the
                // name, whatever the case, is taken. That finds a key which the statement selects
                // under an alias.
                int position = champs.contains(cle) ? champs(cle).OrdinalPosition() : -1;
                for (int i = 0; i < champs.Count() && position < 0; ++i)
                    if (champs(i).SourceField().compare(cle, Qt::CaseInsensitive) == 0) position = i;
                // Part of a key could match several rows, so one missing field empties the whole
                // result instead of being passed over.
                if (position < 0) return {};
                positions << position;
            }
        } catch (const vb::Erreur&) {
            return {};
        }
        return positions;
    }

    // The key of the recordset's current row as one text.
    QString cleLigne(dao::Recordset& rs, const QList<int>& positions)
    {
        QString cle;
        for (const int p : positions) {
            const vb::Variant v = rs(p).Value();
            // Each part ends with the character 0x1F, so that "a", "bc" and "ab", "c" give
            // different keys. Null and Empty become 0x1E, which keeps them apart from an empty
            // string.
            cle += (v.isNull() || v.isEmpty() ? QStringLiteral("\x1e") : vb::CStr(v)) + u'\x1f';
        }
        return cle;
    }

    // Every row marked but a few ("Tout sélectionner", then some rows unmarked): the keys of the
    // rows left out, so that the rows are read forward by the list's statement instead of through
    // the list's own recordset, which would keep each of them in memory. Nothing when the marks
    // are of the other kind, when no row is marked after all, or when the rows cannot be told by
    // their key.
    std::optional<QSet<QString>> clesExclues(Liste& liste)
    {
        if (!liste.MarquesInversees()) return std::nullopt;
        dao::Recordset& rs = liste.GetRcs();
        const QList<int> positions = positionsCle(rs, liste.init().ChampsID);
        if (positions.isEmpty()) return std::nullopt;
        // Fewer rows left out than rows read: some row is marked, without reading them all.
        if (liste.Marques().size() >= liste.RecordCount() && liste.NbrSelect() <= 0) return std::nullopt;
        // An empty set is not the same as no value: it says that the marks are inverted and that
        // no row has to be skipped.
        QSet<QString> exclues;
        // With inverted marks, Marques() holds the bookmarks of the rows left out. Each one moves
        // the list's recordset to its row to read the key there.
        for (const QByteArray& signet : liste.Marques()) {
            try {
                rs.setBookmark(signet);
                exclues.insert(cleLigne(rs, positions));
            } catch (const vb::Erreur&) {
                // A row deleted elsewhere is no longer read.
            }
        }
        return exclues;
    }

    QString erreurEnTexte(const vb::Erreur& e)
    {
        return QStringLiteral("!#") + e.description() + u'\r' + QString::number(e.numero());
    }

} // namespace

std::optional<FormeExport> FormeDuCode(const QString& code)
{
    static const QList<QPair<QString, FormeExport>> codes = {
        { QStringLiteral("CLIPBOARD"), FormeExport::PressePapiers },
        { QStringLiteral("ASCII"), FormeExport::Ascii },
        { QStringLiteral("ASCIIDEL"), FormeExport::AsciiDelimite },
        { QStringLiteral("ACCESS97"), FormeExport::Access97 },
        { QStringLiteral("EXCELSTD"), FormeExport::ExcelStandard },
        { QStringLiteral("EXCEL5"), FormeExport::Excel5 },
        { QStringLiteral("EXCEL97"), FormeExport::Excel97 },
    };
    for (const auto& [c, f] : codes)
        if (code.compare(c, Qt::CaseInsensitive) == 0) return f;
    return std::nullopt;
}

QString TexteCellule(const vb::Variant& valeur, const QString& format)
{
    // The column's format is applied first, so the exports that go through here receive formatted
    // text rather than the raw value.
    const vb::Variant v = print::ValeurAffichee(valeur, format);
    QString texte = v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
    // A line break would split a row in the text forms. The pair is replaced before the single
    // characters; otherwise "\r\n" would leave two blanks instead of one.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texte.replace(u'\r', u' ');
    texte.replace(u'\n', u' ');
    return texte;
}

int LargeurFixe(int type, long taille)
{
    // Byte, integer and long get the room of their longest plain value: 255 takes 3, -32768 takes
    // 6, -2147483648 takes 11. A text field uses its own size, or 100 when none is known.
    // LigneLargeurFixe cuts whatever is longer, such as a memo past 200 characters.
    switch (type) {
    case dao::dbByte:
        return 3;
    case dao::dbInteger:
        return 6;
    case dao::dbLong:
        return 11;
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        return 16;
    case dao::dbDate:
        return 8;
    case dao::dbText:
        return taille > 0 ? int(taille) : 100;
    case dao::dbMemo:
        return 200;
    default:
        return 10;
    }
}

// Puts an apostrophe before a text that a spreadsheet could take for a formula, so that it is read
// as text. A leading tab or carriage return always gets it; a leading =, +, - or @ gets it unless
// the whole text is a number. "=A1+1" becomes "'=A1+1", while "-12,50" stays as it is.
QString TexteNeutre(const QString& texte)
{
    if (texte.isEmpty()) return texte;
    const QChar premier = texte.front();
    if (premier == u'\t' || premier == u'\r') return u'\'' + texte;
    if (premier != u'=' && premier != u'+' && premier != u'-' && premier != u'@') return texte;
    // A signed amount as the list shows it ("-1 234,50") stays a number for the spreadsheet.
    static const QRegularExpression montant(QStringLiteral("^[-+][0-9][0-9 \u00A0\u202F.,]*%?$"));
    if (montant.match(texte).hasMatch() || vb::IsNumeric(vb::Variant(texte))) return texte;
    return u'\'' + texte;
}

QString LignePressePapiers(const QStringList& valeurs)
{
    QStringList neutres;
    for (const QString& v : valeurs)
        neutres << TexteNeutre(v);
    return neutres.join(u'\t') + kCrLf;
}

QString LigneDelimitee(const QStringList& valeurs)
{
    QStringList entre;
    // The text is neutralised before it is quoted, so the apostrophe lands inside the quotes,
    // where the first character of the cell is. Inner quotes are doubled: 5" net is written as
    // "5"" net". A semicolon inside the quotes does not end the cell.
    for (const QString& v : valeurs)
        entre << u'"' + TexteNeutre(v).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return entre.join(u';') + kCrLf;
}

QString LigneLargeurFixe(const QStringList& valeurs, const QList<int>& largeurs)
{
    QString ligne;
    // Cells are padded or cut to their exact width, with nothing between them: "abc" becomes "abc
    // " for a width of 5 and "ab" for a width of 2. The shorter of the two lists ends the row.
    for (qsizetype i = 0; i < valeurs.size() && i < largeurs.size(); ++i)
        ligne += valeurs[i].leftJustified(largeurs[i], u' ', true);
    return ligne + kCrLf;
}

QString NomChampExporte(const QString& nom)
{
    // Access does not accept a dot in a field name, and a joined statement can give one:
    // "Clients.Nom" becomes "Clients_Nom". The table's creation and the writing of each row both
    // go through here, so the names agree.
    return QString(nom).replace(u'.', u'_');
}

bool DemandesExport::DemandeNomTable(QString& nom)
{
    dialogs::DemandeSaisie d;
    d.legende = kExport;
    d.libelle = QStringLiteral("Nom de la table à générer");
    // The name is handed over only when the window was validated; otherwise nom is left untouched
    // and the answer is false.
    if (!core::ecran().OuvreFenetre(d, core::OuvertureModale) || !d.valide) return false;
    nom = d.texte;
    return true;
}

ResultatExport ExporteListe(Liste& liste, const QString& code, DemandesExport& demandes)
{
    ResultatExport r;
    const std::optional<FormeExport> forme = FormeDuCode(code);
    // An unknown code or a list without a recordset returns before any question is asked.
    if (!forme || liste.GetRcs().isNothing()) return r;
    const QList<ColonneExportee> colonnes = colonnesExportees(liste);

    // ---- the destination
    dao::Database base;
    QString nomTable;
    QString nomAffiche; // the file's name as the user gave it
    // The destination is settled before SynchroAff(false), so a refusal can return at once with
    // nothing to restore.
    if (*forme == FormeExport::Access97) {
        QString fichier;
        base = choisitBase(demandes, fichier, nomTable);
        if (base.isNothing()) return r;
        r.fichier = win::cheminLinux(fichier);
    } else if (*forme != FormeExport::PressePapiers) {
        r.fichier = choisitFichier(*forme, demandes, nomAffiche);
        if (r.fichier.isEmpty()) return r;
    }

    // From here each return must be preceded by SynchroAff(true): the direct XML export, the
    // failed table creation and the common end all do it.
    liste.SynchroAff(false);
    core::SablierEcran sablier;
    QString message; // the message of the step in progress, when it is not the error's own
    QFile fichierTexte;
    QByteArray tampon;
    // The workbook and the XML document are written to their file as the rows are read.
    std::optional<print::ClasseurEnFlux> classeur;
    std::optional<print::DocumentXMLTableauEnFlux> documentXml;
    dao::Recordset table;
    // The copy into an Access table is committed every LignesParValidation rows.
    std::optional<dao::Transaction> transaction;
    long depuisValidation = 0;
    // Without marks every row goes: they are read once, forward, by the list's own statement, so
    // that the list keeps its place and none of them stays in memory, however many there are. So
    // are they when every row is marked but a few, those left out by their key.
    std::optional<QSet<QString>> exclues;
    QList<int> positionsExclues;
    dao::Recordset enAvant;
    try {
        exclues = clesExclues(liste);
        const bool marques = exclues || liste.NbrSelect() > 0;
        // Three cases follow: rows left out by key (read forward, skipping them), ordinary marks
        // (read through the list) and no marks (read forward in full). Only the second moves the
        // list in the loop, and enAvant then stays Nothing.
        const bool parLaListe = marques && !exclues;
        if (!parLaListe) enAvant = liste.GetDb().OpenRecordset(liste.GetRequeteRcs(), dao::dbOpenForwardOnly);
        if (exclues && !exclues->isEmpty()) {
            // The positions are looked up again in the recordset that will be read. If the key
            // cannot be found there, error 3265 (item not found in the collection) stops the
            // export, since the rows left out would otherwise be written too.
            positionsExclues = positionsCle(enAvant, liste.init().ChampsID);
            if (positionsExclues.isEmpty()) vb::leveErreur(3265);
        }
        // ---- opening
        switch (*forme) {
        case FormeExport::ExcelStandard:
            // Without marks the whole document is written by one call, and neither the row loop
            // nor the ending is reached. With marks, documentXml is opened here and receives the
            // rows one by one.
            if (!marques) {
                QList<int> champs;
                for (const ColonneExportee& c : colonnes)
                    champs << c.champ;
                r.lignes = print::EcritDocumentXMLRecordset(enAvant, r.fichier, champs);
                r.termine = true;
                liste.SynchroAff(true);
                return r;
            }
            {
                QList<vb::Variant> titres;
                for (const ColonneExportee& c : colonnes)
                    titres << vb::Variant(c.titre);
                documentXml.emplace(r.fichier, titres);
            }
            break;
        case FormeExport::Ascii:
        case FormeExport::AsciiDelimite:
            fichierTexte.setFileName(r.fichier);
            if (!fichierTexte.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw vb::Erreur(vb::ErrAccesFichier, QStringLiteral("Erreur d'accès au chemin/fichier"));
            break;
        case FormeExport::Access97: {
            dao::TableDef def = base.CreateTableDef(nomTable);
            for (const ColonneExportee& c : colonnes) {
                dao::Field f = def.CreateField(NomChampExporte(c.nom), c.type, int(c.taille));
                // A new DAO text or memo field refuses an empty string by default, so a row
                // holding one would make Update() fail.
                if (c.type == dao::dbText || c.type == dao::dbMemo) f.setAllowZeroLength(true);
                def.fields().Append(f);
            }
            if (core::AjouteTable(base, def) != 0) {
                // This return passes by the common end, so it closes the base and restores the
                // display itself.
                base.Close();
                liste.SynchroAff(true);
                return r;
            }
            table = core::OuvreRecordsetTable(base, nomTable, dao::dbOpenTable);
            table.setLockEdits(false);
            // Opened once the table exists, so that it covers the rows and not the creation of the
            // table.
            transaction.emplace(dao::DBEngine().Workspaces(0));
            break;
        }
        case FormeExport::Excel5:
        case FormeExport::Excel97: {
            // The handler shows this text instead of the error's own. It holds through the opening
            // and the row loop, until the ending sets another.
            message = QStringLiteral("!#Le lien avec Excel ")
                + (*forme == FormeExport::Excel5 ? QStringLiteral("5") : QStringLiteral("97"))
                + QStringLiteral(" ne peut pas être réalisé.");
            classeur.emplace(r.fichier, liste.GetTitre().isEmpty() ? QStringLiteral("Liste") : liste.GetTitre());
            for (qsizetype k = 0; k < colonnes.size(); ++k)
                classeur->EcritTexte(1, int(k) + 1, colonnes[k].titre);
            break;
        }
        case FormeExport::PressePapiers:
            break;
        }

        // ---- the rows
        dao::Recordset& rs = parLaListe ? liste.GetRcs() : enAvant;
        const dao::Fields champs = rs.fields();
        QList<int> largeurs;
        for (const ColonneExportee& c : colonnes)
            largeurs << LargeurFixe(c.type, c.taille);
        // The titles are on row 1 and row 2 stays empty.
        int ligneClasseur = 3;
        if (parLaListe) liste.MoveFirst();
        // Either the list moves its own recordset or enAvant moves by itself; rs refers to the one
        // in use, so the body reads both alike. The move is in the loop header, so a skipped row
        // still goes on to the next.
        for (; parLaListe ? !liste.EOF_() : !rs.Eof(); parLaListe ? void(liste.MoveNext()) : rs.MoveNext()) {
            // positionsExclues is filled only when exclues holds at least one key, so this test
            // also guards the access to exclues. A skipped row is not counted in r.lignes.
            if (!positionsExclues.isEmpty() && exclues->contains(cleLigne(rs, positionsExclues))) continue;
            QStringList valeurs;
            QList<vb::Variant> ligneXml;
            if (*forme == FormeExport::Access97) table.AddNew();
            for (qsizetype k = 0; k < colonnes.size(); ++k) {
                const ColonneExportee& c = colonnes[k];
                if (*forme == FormeExport::Access97) {
                    // The new field has the type of the source, so it takes the raw value and not
                    // the formatted text.
                    table(NomChampExporte(c.nom)) = champs(c.champ).Value();
                    continue;
                }
                const QString texte = TexteCellule(core::ValeurChamp(rs, c.champ), c.format);
                valeurs << texte;
                if (classeur) {
                    // A cell becomes a number only when its field is numeric and its formatted
                    // text still reads as one. The number is taken back from that text, so it
                    // carries the rounding of the format.
                    const vb::Variant cellule(texte);
                    if (estTypeNumerique(c.type) && vb::IsNumeric(cellule))
                        classeur->EcritNombre(ligneClasseur, int(k) + 1, core::ValNum(cellule));
                    else
                        classeur->EcritTexte(ligneClasseur, int(k) + 1, texte);
                }
                if (*forme == FormeExport::ExcelStandard) ligneXml << vb::Variant(texte);
            }
            ++r.lignes;
            switch (*forme) {
            case FormeExport::PressePapiers:
                r.texte += LignePressePapiers(valeurs);
                break;
            case FormeExport::AsciiDelimite:
                tampon += codepage::toCp1252(LigneDelimitee(valeurs));
                break;
            case FormeExport::Ascii:
                // Code page 1252 takes one byte per character, so the columns padded beforehand
                // keep their width in the file.
                tampon += codepage::toCp1252(LigneLargeurFixe(valeurs, largeurs));
                break;
            case FormeExport::Access97:
                table.Update();
                // The count has to pass the limit: with a limit of 100, the first commit comes
                // after row 101. r.validations notes the running total at each commit, and a new
                // transaction opens at once so that the next row is covered.
                if (++depuisValidation > LignesParValidation) {
                    transaction->valide();
                    r.validations << r.lignes;
                    transaction.emplace(dao::DBEngine().Workspaces(0));
                    depuisValidation = 0;
                }
                break;
            case FormeExport::ExcelStandard:
                documentXml->AjouteLigne(ligneXml);
                break;
            case FormeExport::Excel5:
            case FormeExport::Excel97:
                ++ligneClasseur;
                break;
            }
            // The size is tested after the row is added, so the row that passes the limit is kept.
            // This break leaves the row loop, and the shortened text still goes to the clipboard
            // in the ending.
            if (*forme == FormeExport::PressePapiers && r.texte.size() > LimitePressePapiers) {
                core::MsgBoite(
                    QStringLiteral("!#La totalité des données n'ont pu être copiées dans le Presse-papiers."),
                    kAvertissement);
                break;
            }
            // Only the two text forms fill tampon. Writing it out past 30000 bytes keeps memory
            // bounded, and a short write counts as an error.
            if (tampon.size() > 30000) {
                if (fichierTexte.write(tampon) != tampon.size())
                    throw vb::Erreur(vb::ErrAccesFichier, QStringLiteral("Erreur d'accès au chemin/fichier"));
                tampon.clear();
            }
        }

        // ---- ending
        switch (*forme) {
        case FormeExport::PressePapiers:
            if (!r.texte.isEmpty()) demandes.MetPressePapiers(r.texte);
            break;
        case FormeExport::Ascii:
        case FormeExport::AsciiDelimite:
            // Writes what is left below the 30000 bytes. QFile buffers its writes, so a full disk
            // may show only at flush(), and close() returns no result to test.
            if (fichierTexte.write(tampon) != tampon.size() || !fichierTexte.flush())
                throw vb::Erreur(vb::ErrAccesFichier, QStringLiteral("Erreur d'accès au chemin/fichier"));
            fichierTexte.close();
            break;
        case FormeExport::Access97:
            // Commits the last, incomplete batch. The transaction ends before the table and the
            // base are closed.
            transaction->valide();
            transaction.reset();
            r.validations << r.lignes;
            table.Close();
            base.Close();
            break;
        case FormeExport::ExcelStandard:
            documentXml->Termine();
            break;
        case FormeExport::Excel5:
        case FormeExport::Excel97: {
            // From here a failure concerns the finished file, so the message names it as the user
            // gave it.
            message = QStringLiteral("!#Le fichier \"") + nomAffiche
                + QStringLiteral("\" n'a pas été généré.@Export annulé.");
            QString erreur;
            if (!classeur->Termine(erreur)) throw vb::Erreur(vb::ErrAccesFichier, erreur);
            break;
        }
        }
        // Reached only when the ending raised nothing. After an error r.lignes still holds the
        // rows handled until then, so the count alone does not show a complete export.
        r.termine = true;
    } catch (const vb::Erreur& e) {
        // The transaction is dropped first, while its table and base are still open. Batches
        // confirmed earlier by valide() are already in the table.
        transaction.reset();
        if (!table.isNothing()) table.Close();
        if (!base.isNothing()) base.Close();
        if (fichierTexte.isOpen()) fichierTexte.close();
        core::MsgBoite(message.isEmpty() ? erreurEnTexte(e) : message, kExport);
    }
    liste.SynchroAff(true);
    return r;
}

} // namespace lists
