/*
 * Proposes the code that follows the highest key of a table, or a given code. CodeLibreSuivant
 * goes to the last row in key order and then either adds one to a number or hands a text to
 * suivantTexte, which carries through its trailing digits. The record set's index is put back on
 * leaving.
 */
#include "core/codelibre.h"

#include "core/msgboite.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"

namespace core {

namespace {

    const QString kTitre = QStringLiteral("Premier code disponible");

    bool cleTexte(const dao::Field& champ)
    {
        return champ.Type() == dao::dbText || champ.Type() == dao::dbMemo;
    }

    QString suivantTexte(QString code, bool messages)
    {
        if (code.size() > 1 && code.endsWith(u'.')) code.chop(1);
        // The test below 128 keeps to the digits 0 to 9, because isDigit also accepts those of
        // other scripts.
        qsizetype debut = code.size();
        while (debut > 0 && code[debut - 1].isDigit() && code[debut - 1].unicode() < 128) --debut;
        const QString queue = code.mid(debut);
        if (queue.isEmpty()) {
            if (messages) MsgBoite(QStringLiteral("i#Impossible de déterminer le premier@code libre."), kTitre);
            return {};
        }
        // The tail read as digits, whatever its length.
        QString suivant = queue;
        // Carries by hand, so long tails can't overflow: "A199" turns its two 9s into 0, raises
        // the 1 and gives "A200". "A99" runs out of digits and gives the empty text.
        int i = static_cast<int>(suivant.size()) - 1;
        while (i >= 0 && suivant[i] == u'9') suivant[i--] = u'0';
        if (i < 0) {
            if (messages)
                MsgBoite(QStringLiteral("i#Impossible de déterminer le premier@code qui suit '") + code + QStringLiteral("'."),
                    kTitre);
            return {};
        }
        suivant[i] = QChar(suivant[i].unicode() + 1);
        return code.left(debut) + suivant;
    }

} // namespace

vb::Variant CodeLibreSuivant(dao::Recordset& rs, const QString& champCle, int taille, const vb::Variant& apres, bool messages)
{
    const QString indexAvant = rs.Index();
    rs.setIndex(champCle);
    // Restores the index on every way out, exceptions included. A failure there is swallowed,
    // since an exception leaving a destructor would end the program.
    struct Remet
    {
        dao::Recordset& rs;
        const QString& index;
        ~Remet()
        {
            if (!index.isEmpty()) {
                try {
                    rs.setIndex(index);
                } catch (const vb::Erreur&) {
                }
            }
        }
    } remet { rs, indexAvant };

    const dao::Field champ = rs.fields()(champCle);
    const bool texte = cleTexte(champ);
    if (taille <= 0) taille = champ.Size();
    const bool sansApres = apres.isEmpty() || apres.isNull();
    bool vide = true;
    vb::Variant plusHaut;
    if (!(rs.Bof() && rs.Eof())) {
        rs.MoveLast();
        if (!rs.Eof()) {
            vide = false;
            plusHaut = rs(champCle).Value();
        }
        rs.MoveFirst();
    }
    // With taille 4, an empty table starts at "0001".
    if (vide && sansApres) {
        if (texte) return vb::Variant(QString(std::max(0, taille - 1), u'0') + QLatin1Char('1'));
        return vb::Variant(1);
    }
    const vb::Variant depart = sansApres ? plusHaut : apres;
    if (texte) return vb::Variant(suivantTexte(depart.isNull() || depart.isEmpty() ? QString() : vb::CStr(depart), messages));
    const double suivant = (depart.isNull() || depart.isEmpty() ? 0.0 : vb::CDbl(depart)) + 1;
    // A number too wide gives 0: with taille 3, 999 would become 1000.
    if (QString::number(suivant, 'f', 0).size() > taille) return vb::Variant(0);
    if (suivant <= INT32_MAX && suivant == static_cast<int>(suivant)) return vb::Variant(static_cast<int>(suivant));
    return vb::Variant(suivant);
}

} // namespace core
