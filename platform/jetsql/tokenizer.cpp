#include "platform/jetsql/tokenizer.h"

#include "platform/jetsql/erreurs.h"

#include <cctype>

namespace jetsql {

namespace {

    bool debutNom(QChar c)
    {
        return c.isLetter() || c == u'_';
    }

    bool suiteNom(QChar c)
    {
        return c.isLetterOrNumber() || c == u'_';
    }

} // namespace

QList<Jeton> decoupe(const QString& s)
{
    QList<Jeton> jetons;
    const int n = s.size();
    int i = 0;
    auto erreur = [&](int debut) { erreurJet(3075, s.mid(debut), s); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Jeton j;
        j.position = i;
        if (c == u'\'' || c == u'"') {
            QString valeur;
            int k = i + 1;
            for (;;) {
                if (k >= n) erreur(i);
                if (s[k] == c) {
                    if (k + 1 < n && s[k + 1] == c) {
                        valeur += c;
                        k += 2;
                        continue;
                    }
                    break;
                }
                valeur += s[k++];
            }
            j.type = TypeJeton::Texte;
            j.texte = valeur;
            i = k + 1;
        } else if (c == u'[') {
            const int fin = s.indexOf(u']', i + 1);
            if (fin < 0) erreur(i);
            j.type = TypeJeton::NomCrochet;
            j.texte = s.mid(i + 1, fin - i - 1);
            i = fin + 1;
        } else if (c == u'#') {
            const int fin = s.indexOf(u'#', i + 1);
            if (fin < 0) erreur(i);
            j.type = TypeJeton::Date;
            j.texte = s.mid(i + 1, fin - i - 1).trimmed();
            i = fin + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int k = i;
            while (k < n && s[k].isDigit())
                ++k;
            if (k < n && s[k] == u'.') {
                ++k;
                while (k < n && s[k].isDigit())
                    ++k;
            }
            if (k < n && (s[k] == u'e' || s[k] == u'E')) {
                int m = k + 1;
                if (m < n && (s[m] == u'+' || s[m] == u'-')) ++m;
                if (m < n && s[m].isDigit()) {
                    while (m < n && s[m].isDigit())
                        ++m;
                    k = m;
                }
            }
            // A number glued to letters (12abc) is no number Jet reads.
            if (k < n && debutNom(s[k])) erreur(i);
            j.type = TypeJeton::Nombre;
            j.texte = s.mid(i, k - i);
            i = k;
        } else if (c == u'&' && i + 1 < n && (s[i + 1] == u'H' || s[i + 1] == u'h') && i + 2 < n
            && isxdigit(s[i + 2].toLatin1())) {
            int k = i + 2;
            while (k < n && s[k].toLatin1() && isxdigit(s[k].toLatin1()))
                ++k;
            j.type = TypeJeton::Nombre;
            j.texte = s.mid(i, k - i);
            i = k;
        } else if (debutNom(c)) {
            int k = i + 1;
            while (k < n && suiteNom(s[k]))
                ++k;
            if (k < n && s[k] == u'$') ++k;
            j.type = TypeJeton::Nom;
            j.texte = s.mid(i, k - i);
            i = k;
        } else {
            static const QString doubles[]
                = { QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=") };
            j.type = TypeJeton::Symbole;
            for (const QString& d : doubles) {
                if (QStringView(s).mid(i, 2) == d) {
                    j.texte = d;
                    break;
                }
            }
            if (j.texte.isEmpty()) {
                if (!QStringLiteral("(),.;*+-/\\^&=<>!").contains(c)) erreur(i);
                j.texte = c;
            }
            i += j.texte.size();
        }
        jetons.append(std::move(j));
    }
    Jeton fin;
    fin.position = n;
    jetons.append(fin);
    return jetons;
}

} // namespace jetsql
