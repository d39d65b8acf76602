/*
 * Builds the postcode database from a CSV text: the header line gives the separator and the column
 * positions, and the lines after it become rows written in one transaction. The columns are
 * checked before the old target is removed, so a CSV without them leaves the existing database in
 * place. The table is created from tableCedex(), which gives the result the fields and indexes
 * that Adresse seeks on.
 */
#include "accounts/cedex.h"

#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace accounts {

namespace {

    QString texteFichier(const QByteArray& octets)
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString t = utf8.decode(octets);
        // One invalid UTF-8 sequence is enough to read the whole content again as Latin-1, in
        // which every byte is a character.
        if (!utf8.hasError()) return t;
        return QString::fromLatin1(octets);
    }

    // A column name compared without case, accents, leading "#" or quotes.
    QString nomColonne(QString n)
    {
        n = n.trimmed().toLower();
        // Both marks are removed wherever they stand, so "#Code_postal" becomes "code_postal", and
        // "Libellé_d_acheminement" becomes "libelle_d_acheminement", the forms the importer
        // compares with.
        n.remove(u'"').remove(u'#');
        n.replace(u'é', u'e').replace(u'è', u'e');
        return n;
    }

    // A quote switches the quoted state and is itself dropped, so a separator between quotes is
    // plain text: "A;B";C gives the two fields A;B and C. The last field has no separator after it
    // and is added at the end, so an empty line gives one empty field.
    QStringList champs(const QString& ligne, QChar separateur)
    {
        QStringList r;
        QString courant;
        bool guillemets = false;
        for (const QChar c : ligne) {
            if (c == u'"')
                guillemets = !guillemets;
            else if (c == separateur && !guillemets) {
                r << courant.trimmed();
                courant.clear();
            } else
                courant += c;
        }
        r << courant.trimmed();
        return r;
    }

} // namespace

int ImporteCodesPostaux(const QString& csv, const QString& cible)
{
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly)) throw vb::Erreur(vb::ErrFichierIntrouvable, QStringLiteral("Fichier introuvable : %1").arg(csv));
    QStringList lignes = texteFichier(f.readAll()).split(u'\n');
    if (lignes.isEmpty()) throw vb::Erreur(3151, QStringLiteral("Fichier vide : %1").arg(csv));
    const QString entete = lignes.takeFirst();
    // A semicolon anywhere in the header decides for the whole file; the comma is used only when
    // there is none.
    const QChar separateur = entete.contains(u';') ? u';' : u',';
    const QStringList colonnes = champs(entete, separateur);
    int colCP = -1, colAcheminement = -1, colCommune = -1;
    for (int i = 0; i < colonnes.size(); ++i) {
        const QString n = nomColonne(colonnes.at(i));
        if (n == u"code_postal") colCP = i;
        if (n == u"libelle_d_acheminement") colAcheminement = i;
        if (n == u"nom_de_la_commune" || n == u"nom_commune") colCommune = i;
    }
    const int colVille = colAcheminement >= 0 ? colAcheminement : colCommune;
    if (colCP < 0 || colVille < 0)
        throw vb::Erreur(3151, QStringLiteral("Colonnes Code_postal et Libellé_d_acheminement introuvables : %1").arg(csv));

    core::schema::Base base;
    base.fichier = BaseCedex;
    base.tables << tableCedex();
    QFile::remove(cible);
    core::schema::CreeBase(cible, base);
    dao::Database db = dao::DBEngine().OpenDatabase(cible);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("Cedex"), dao::dbOpenTable);
    const int tailleCP = rs(QStringLiteral("CP")).Size();
    const int tailleVille = rs(QStringLiteral("Ville")).Size();
    QSet<QString> vus;
    int ecrits = 0;
    dao::Transaction transaction(dao::DBEngine().Workspaces(0));
    for (const QString& ligne : lignes) {
        const QStringList c = champs(QString(ligne).remove(u'\r'), separateur);
        // Skips lines too short to hold both columns, such as the empty one after a final line
        // break, before they are read by position.
        if (c.size() <= std::max(colCP, colVille)) continue;
        const QString cp = c.at(colCP).left(tailleCP);
        // Upper case and the cut come before the duplicate test, so towns that differ only in case
        // or beyond the field's size make one row.
        const QString ville = c.at(colVille).toUpper().left(tailleVille);
        if (cp.isEmpty() || ville.isEmpty()) continue;
        const QString cle = cp + u'\t' + ville;
        if (vus.contains(cle)) continue;
        vus.insert(cle);
        rs.AddNew();
        rs(QStringLiteral("CP")) = cp;
        rs(QStringLiteral("Ville")) = ville;
        rs.Update();
        ++ecrits;
    }
    // The rows are committed together here, while the recordset and the database are still open.
    transaction.valide();
    rs.Close();
    db.Close();
    return ecrits;
}

} // namespace accounts
