// The shared core of the script languages: preparation of the lines and lexer.

#include "platform/script/lexique.h"

#include "platform/vb/dates.h"

#include <QRegularExpression>
#include <QStringList>

namespace vbscript {

// Turns the text of a script into tokens in two steps. LignesPreparees evens out the line ends,
// joins continued lines and cuts comments, giving one numbered entry for each line of the text;
// decoupe then reads those entries character by character. Both report a fault through
// erreurLigne, which stores the line number as the error's source, where ligneErreur finds it
// again. The limits and the function that makes a word's key come from the caller, which lets
// several languages share this code.
void erreurLigne(int numero, const QString& texte, int ligne)
{
    throw vb::Erreur(numero, texte, QString::number(ligne));
}

// A source that is not a number gives 0: "12" gives 12, "DOMDocument" gives 0. Zero is also what
// the errors about the whole text carry, so it means no particular line.
int ligneErreur(const vb::Erreur& e)
{
    bool ok = false;
    const int n = e.source().toInt(&ok);
    return ok ? n : 0;
}

namespace {

// Lexer

bool debutNom(QChar c)
{
    // Letters in the Unicode sense, so accented names are accepted. A digit cannot start a name
    // but can follow, see suiteNom.
    return c.isLetter() || c == u'_';
}
bool suiteNom(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

}

// Picks the smallest type that holds the value, as VB does for a literal: 32767 is an Integer,
// 32768 a Long and 2147483648 a Double.
vb::Variant entierVB(qint64 n)
{
    if (n >= -32768 && n <= 32767) return vb::Variant(static_cast<short>(n));
    if (n >= INT32_MIN && n <= INT32_MAX) return vb::Variant(static_cast<int>(n));
    return vb::Variant(static_cast<double>(n));
}

// Each branch of the inner loop either moves i past its token or raises, which is what makes the
// loop end. The order of the branches matters: &H and a leading point must be tried before the
// plain symbols.
QList<Jeton> decoupe(const QList<LigneSource>& lignes, CleMot cleMot, const LimitesTexte& limites)
{
    const int erreur = limites.numeroErreur;
    static const QRegularExpression dateLitterale(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    QList<Jeton> jetons;
    for (int l = 0; l < lignes.size(); ++l) {
        const QString& s = lignes[l].texte;
        // Two different numbers: l, the index in the list, goes into the tokens, while numero, the
        // line in the script, goes into the errors.
        const int numero = lignes[l].numero;
        // Applies to the joined line with its comment already cut when the lines come from
        // LignesPreparees.
        if (s.size() > limites.longueurLigneMax)
            erreurLigne(erreur, QStringLiteral("Ligne trop longue"), numero);
        int i = 0;
        while (i < s.size()) {
            const int avant = i;
            while (i < s.size() && s[i].isSpace())
                ++i;
            if (i >= s.size())
                break;
            Jeton j;
            j.ligne = l;
            j.debut = i;
            // True when no space comes before the token, which tells "f(1)" from "f (1)". A token
            // in the first column counts as joined too.
            j.colle = (i == avant);
            const QChar c = s[i];
            if (c == u'"') {
                QString t;
                ++i;
                for (;;) {
                    if (i >= s.size())
                        erreurLigne(erreur, QStringLiteral("Chaîne non fermée"), numero);
                    if (s[i] == u'"') {
                        // A doubled quote stands for one quote and does not close the string:
                        // "a""b" gives a"b.
                        if (i + 1 < s.size() && s[i + 1] == u'"') {
                            t += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    t += s[i++];
                }
                j.type = TypeJeton::Chaine;
                j.texte = t;
                j.valeur = vb::Variant(t);
            } else if (c == u'[') {
                // The first closing bracket ends the name; there is no way to write one inside it.
                const int fin = s.indexOf(u']', i + 1);
                if (fin < 0)
                    erreurLigne(erreur, QStringLiteral("Crochet non fermé"), numero);
                j.type = TypeJeton::NomCrochet;
                j.texte = s.mid(i + 1, fin - i - 1);
                // The key does not go through cleMot, so a reserved word in brackets is handled as
                // a name. For "[ Ma table ]" the key is "MA TABLE" while texte keeps the spaces.
                j.cle = j.texte.trimmed().toUpper();
                i = fin + 1;
            } else if (c == u'#') {
                const int fin = s.indexOf(u'#', i + 1);
                // A missing closing # gives an empty match, so it ends in the same error as a
                // badly written date.
                const auto m = fin < 0 ? QRegularExpressionMatch() : dateLitterale.match(s.mid(i + 1, fin - i - 1));
                if (!m.hasMatch())
                    erreurLigne(erreur, QStringLiteral("Date incorrecte"), numero);
                int annee = m.captured(3).toInt();
                // Only a year of two digits goes through the window; with three or four it is
                // taken as written.
                if (m.captured(3).size() <= 2)
                    annee = vb::anneeFenetre(annee);
                // The month comes first, whatever the regional settings: #3/4/2024# is the 4th of
                // March.
                const int mois = m.captured(1).toInt(), jour = m.captured(2).toInt();
                if (mois < 1 || mois > 12 || jour < 1 || jour > 31)
                    erreurLigne(erreur, QStringLiteral("Date incorrecte"), numero);
                double serie = vb::DateSerial(annee, mois, jour).serie;
                // The time is added as a fraction of a day: 10:30 adds 0.4375. Seconds left out
                // are captured as an empty text, which toInt turns into 0.
                if (!m.captured(4).isEmpty())
                    serie += vb::TimeSerial(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()).serie;
                j.type = TypeJeton::Date;
                j.valeur = vb::Variant::date(serie);
                i = fin + 1;
            } else if (c == u'&' && i + 1 < s.size() && (s[i + 1].toUpper() == u'H' || s[i + 1].toUpper() == u'O')) {
                const int base = s[i + 1].toUpper() == u'H' ? 16 : 8;
                int k = i + 2;
                // Takes letters beyond the base on purpose: &H12G is then refused as a whole
                // instead of being read as &H12 followed by a name G.
                while (k < s.size() && s[k].isLetterOrNumber())
                    ++k;
                bool ok = false;
                const qint64 n = s.mid(i + 2, k - i - 2).toLongLong(&ok, base);
                if (!ok || n > 0xFFFFFFFFLL)
                    erreurLigne(erreur, QStringLiteral("Nombre incorrect"), numero);
                // As VB: &HFFFF is the Integer -1, &HFFFFFFFF the Long -1.
                j.type = TypeJeton::Nombre;
                // The bits are kept and the sign follows from the width: &H8000 is the Integer
                // -32768, whereas &H10000 no longer fits 16 bits and is the Long 65536.
                if (n <= 0xFFFF)
                    j.valeur = vb::Variant(static_cast<short>(static_cast<quint16>(n)));
                else
                    j.valeur = vb::Variant(static_cast<int>(static_cast<quint32>(n)));
                i = k;
            } else if (c.isDigit()
                || (c == u'.' && i + 1 < s.size() && s[i + 1].isDigit()
                    && (jetons.isEmpty() || jetons.back().ligne != l
                        || (jetons.back().type != TypeJeton::Nom && jetons.back().type != TypeJeton::NomCrochet
                            && jetons.back().texte != u')')))) {
                // A leading point starts a number only if no name or closing parenthesis comes
                // before it on the line; after those it is left to be a symbol, for member access.
                // For ".5" this loop takes no digit and the next step reads the point.
                int k = i;
                while (k < s.size() && s[k].isDigit())
                    ++k;
                bool reel = false;
                if (k < s.size() && s[k] == u'.') {
                    // The point alone makes the number real: "1." is a Double, not an Integer.
                    reel = true;
                    ++k;
                    while (k < s.size() && s[k].isDigit())
                        ++k;
                }
                if (k < s.size() && s[k].toUpper() == u'E') {
                    int e = k + 1;
                    if (e < s.size() && (s[e] == u'+' || s[e] == u'-'))
                        ++e;
                    // The E belongs to the number only if a digit follows, after an optional sign.
                    // "2E3" is 2000 as a Double, but "2Else" gives 2 and then the name Else.
                    if (e < s.size() && s[e].isDigit()) {
                        reel = true;
                        k = e;
                        while (k < s.size() && s[k].isDigit())
                            ++k;
                    }
                }
                const QString texte = s.mid(i, k - i);
                j.type = TypeJeton::Nombre;
                bool ok = false;
                // Eighteen digits always fit in 64 bits. For a real or a longer number ok stays
                // false, and the line below reads it as a Double.
                if (!reel && texte.size() <= 18)
                    j.valeur = entierVB(texte.toLongLong(&ok));
                if (!ok) j.valeur = vb::Variant(texte.toDouble());
                i = k;
            } else if (debutNom(c)) {
                int k = i;
                while (k < s.size() && suiteNom(s[k]))
                    ++k;
                j.type = TypeJeton::Nom;
                j.texte = s.mid(i, k - i);
                // texte keeps the script's spelling; the key used for comparing is up to the
                // calling language.
                j.cle = cleMot(j.texte);
                i = k;
            } else {
                static const QStringList doubles { QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=") };
                j.type = TypeJeton::Symbole;
                const QString deux = s.mid(i, 2);
                // Pairs are tried before single characters, otherwise "<=" would come out as two
                // tokens.
                if (doubles.contains(deux)) {
                    j.texte = deux;
                    i += 2;
                } else if (QStringLiteral("=<>+-*/\\^&(),.!:").contains(c)) {
                    j.texte = c;
                    ++i;
                } else {
                    erreurLigne(erreur, QStringLiteral("Caractère inattendu « %1 »").arg(c), numero);
                }
                j.cle = j.texte;
            }
            // One past the token's last character, so fin - debut is its length in the line,
            // quotes or brackets included.
            j.fin = i;
            jetons.append(j);
        }
        // Closes every line, even an empty one, with a token left at its default type and placed
        // at the end of the text.
        Jeton finLigne;
        finLigne.ligne = l;
        finLigne.debut = finLigne.fin = static_cast<int>(s.size());
        jetons.append(finLigne);
    }
    return jetons;
}

namespace {

// Cuts a line at its comment: "'" outside strings and brackets, or "Rem" starting a statement.
QString sansCommentaire(const QString& s)
{
    // A doubled quote needs no special case: the first closes the string and the second opens it
    // again at once. In a string left open nothing is cut, and decoupe then reports it.
    bool chaine = false, crochet = false, debutInstruction = true;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (chaine) {
            if (c == u'"')
                chaine = false;
            continue;
        }
        if (crochet) {
            if (c == u']')
                crochet = false;
            continue;
        }
        if (c == u'"') {
            chaine = true;
        } else if (c == u'[') {
            crochet = true;
        } else if (c == u'\'') {
            return s.left(i);
        } else if (c == u':') {
            debutInstruction = true;
            // Skips the test at the end of the loop, which would clear the flag just set; "x = 1:
            // Rem note" is thus cut after the colon.
            continue;
        } else if (debutInstruction && (c == u'R' || c == u'r')
            && s.mid(i, 3).compare(QLatin1String("REM"), Qt::CaseInsensitive) == 0
            && (i + 3 == s.size() || s[i + 3].isSpace())) {
            // Rem must be followed by a space or the end of the line, so a name such as Remise is
            // left whole.
            return s.left(i);
        }
        // Spaces leave the flag alone, so an indented Rem still counts as starting the statement.
        if (!c.isSpace())
            debutInstruction = false;
    }
    return s;
}

} // namespace

// Gives exactly one entry for each line of the text, in order, so the entry at index k has number
// k + 1.
QList<LigneSource> LignesPreparees(const QString& texte, const LimitesTexte& limites)
{
    if (texte.size() > limites.tailleMax)
        erreurLigne(7, QStringLiteral("Script trop long"), 0);
    QString t = texte;
    // The pairs go first: replacing the single line feeds before them would turn each CR LF into
    // two line ends and shift the numbers.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    t.replace(u'\n', u'\r');
    // Also done inside strings, and token positions and line lengths are counted after this
    // replacement.
    t.replace(u'\t', QStringLiteral("     "));
    const QStringList brutes = t.split(u'\r');
    // A limit of zero or less means no limit on the number of lines. A final line end counts as
    // one more, empty line.
    if (limites.lignesMax > 0 && brutes.size() > limites.lignesMax)
        erreurLigne(7, QStringLiteral("Script trop long"), 0);
    QList<LigneSource> lignes;
    lignes.reserve(brutes.size());
    QString enCours;
    int premiere = 0;
    int suites = 0; // lines joined to the one being read
    for (int n = 0; n < brutes.size(); ++n) {
        if (suites == 0)
            premiere = n + 1;
        const QString& ligne = brutes[n];
        qsizetype fin = ligne.size();
        while (fin > 0 && ligne[fin - 1].isSpace())
            --fin;
        // The underscore must stand alone or after a space: "total _" goes on to the next line,
        // while a name ending in "_" does not.
        if (fin > 0 && ligne[fin - 1] == u'_' && (fin == 1 || ligne[fin - 2].isSpace())) {
            // Keeps the space before the underscore, so that words on either side of the join stay
            // apart.
            enCours += ligne.left(fin - 1);
            if (enCours.size() > limites.longueurLigneMax)
                erreurLigne(limites.numeroErreur, QStringLiteral("Ligne trop longue"), premiere);
            ++suites;
            continue;
        }
        enCours += ligne;
        lignes.append(LigneSource { premiere, sansCommentaire(enCours) });
        // The joined lines stay, empty, so that the next lines keep their numbers.
        for (; suites > 0; --suites)
            lignes.append(LigneSource { n + 2 - suites, {} });
        enCours.clear();
    }
    if (suites > 0) { // the last line asked to go on: it ends with the text
        lignes.append(LigneSource { premiere, sansCommentaire(enCours) });
        for (int n = 1; n < suites; ++n)
            lignes.append(LigneSource { premiere + n, {} });
    }
    return lignes;
}

} // namespace vbscript
