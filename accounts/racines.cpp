/*
 * Splits, reads and checks the root groups of a collective account. ControleRacines looks at the
 * form of each root and normalises the text; TestOccurrences then looks at how the roots of all
 * groups cover one another, reading them through DecoupeRacines and LitRacine. TestOccurrences
 * does not check the form, so ControleRacines comes first. Both stop at the first refusal.
 */
#include "accounts/racines.h"

#include <QList>

namespace accounts {

namespace {

    const QString kCrLf = QStringLiteral("\r\n");

    bool signe(QChar c) { return c == u'+' || c == u'-'; }
    bool chiffre(QChar c) { return c >= u'0' && c <= u'9'; }
    bool lettre(QChar c) { return c >= u'A' && c <= u'Z'; }

    // VB's Str of a positive number: a leading blank.
    QString avecBlanc(int n) { return u' ' + QString::number(n); }

    struct Racine
    {
        QString texte;
        bool exclue = false;
    };

    // For "40-401" the position goes 0, 3, 7: the calls give 40 included, then 401 excluded, then
    // an empty root that ends the loop.
    QList<Racine> racinesDuGroupe(const QString& groupe)
    {
        QList<Racine> r;
        int position = 0;
        for (;;) {
            bool exclue = false;
            const QString racine = LitRacine(groupe, position, exclue);
            if (racine.trimmed().isEmpty()) return r;
            r.append({ racine.trimmed(), exclue });
        }
    }

    QString messageCompte(const QString& x, int compte)
    {
        QString m = QStringLiteral("Vérifiez le nombre d'occurences de la racine ") + x + QStringLiteral(".@");
        // A count of zero means that inclusions and exclusions cancel out, as in "401-401".
        if (compte != 0)
            m += QStringLiteral("@Elle figure") + (compte < 0 ? QString::number(compte) : avecBlanc(compte))
                + QStringLiteral(" fois dans la liste des racines.");
        else
            m += QStringLiteral("Elle figure autant en racine inclue qu'en racine exclue.");
        // The parent root shown as an example drops the last character, 401 giving 40; a root of
        // one character has none.
        if (x.size() > 1)
            m += QStringLiteral("@Soit sous cette forme, soit sous la forme d'une racine mère") + QStringLiteral("@Exemple : ")
                + x + QStringLiteral(" ou ") + x.left(x.size() - 1);
        return m;
    }

} // namespace

QStringList DecoupeRacines(const QString& texte)
{
    QString t = texte.trimmed().toUpper();
    if (!t.endsWith(kCrLf)) t += kCrLf;
    QStringList r;
    // Blank lines are dropped, so the group numbers in refusals count only the lines that hold
    // something.
    for (const QString& morceau : t.split(kCrLf))
        if (!morceau.trimmed().isEmpty()) r << morceau.trimmed();
    return r;
}

QString LitRacine(const QString& groupe, int& position, bool& exclue)
{
    if (position == 0) position = 1;
    int i = position - 1;
    exclue = false;
    // Each sign overwrites the one before: "+-40" is excluded, "-+40" included.
    for (; i < groupe.size() && signe(groupe.at(i)); ++i) exclue = groupe.at(i) == u'-';
    int fin = i;
    while (fin < groupe.size() && !signe(groupe.at(fin))) ++fin;
    // Leaves the 1-based position on the sign that ended the root, where the next call has to
    // start to read it.
    position = fin + 1;
    return groupe.mid(i, fin - i);
}

QString ControleRacines(QString& texte)
{
    // Changes the caller's text even when a refusal follows.
    texte = texte.trimmed().toUpper();
    // A line's blanks at either end are no part of its roots (the groups are trimmed lines); a
    // blank inside a line ("41 - 411") is a character like another, which no root may hold.
    QString separe;
    // Works on a copy, so the caller keeps the line ends. "40-401" and "411" on two lines become
    // "40-401++411+"; the empty pieces this gives are skipped below.
    for (const QString& ligne : QString(texte).replace(u'\r', u'\n').split(u'\n'))
        separe += ligne.trimmed() + u'+';
    // The form of a root does not depend on its sign, so one separator is enough.
    separe.replace(u'-', u'+');
    for (const QString& racine : separe.split(u'+')) {
        if (racine.isEmpty()) continue;
        // The message spells out the 9, so it has to change along with LongueurRacineMax.
        if (racine.size() > LongueurRacineMax)
            return QStringLiteral("Racine incorrecte ") + racine + QStringLiteral(".@Vous devez saisir la racine du compte")
                + QStringLiteral("@ sur 9 caractères maximum.");
        for (int i = 0; i < racine.size(); ++i) {
            const QChar c = racine.at(i);
            // "4A" is refused on its second character and "40A" passes. Letters are matched in
            // capitals only, which the upper-casing above provides.
            if (i < 2 ? chiffre(c) : (chiffre(c) || lettre(c))) continue;
            QString m = QStringLiteral("Racine incorrecte ") + racine + QStringLiteral(".@Caractère non autorisé : '") + c
                + u'\'';
            if (i < 2)
                m += QStringLiteral("@Les 2 premiers caractères de la@ racine doivent être numériques.");
            return m;
        }
    }
    return {};
}

RefusOccurrences TestOccurrences(const QString& texte)
{
    QList<QList<Racine>> groupes;
    // All groups are read before the first test, because the count of a root runs over every
    // group.
    for (const QString& g : DecoupeRacines(texte)) groupes.append(racinesDuGroupe(g));
    for (int g = 0; g < groupes.size(); ++g) {
        // Starts empty for each group, so an exclusion cannot lean on a root of the group before.
        QString incluse;
        for (const Racine& r : groupes.at(g)) {
            if (r.exclue) {
                if (incluse.isEmpty())
                    return { QStringLiteral("La racine ") + r.texte
                            + QStringLiteral(" doit être prècédée de la classe dont elle doit être exclue."),
                        g + 1 };
                // In "40-401-402" both exclusions are compared with 40; "40-411" is refused.
                if (!r.texte.startsWith(incluse))
                    return { QStringLiteral("L'exclusion '-") + r.texte + QStringLiteral("' devrait appartenir à la racine ")
                            + incluse + u'.',
                        g + 1 };
                continue;
            }
            incluse = r.texte;
            // Counts the roots that begin this one, itself included. With "40-401" and "401" on
            // two lines, 401 gets +1 from 40, -1 from the exclusion and +1 from itself, so 1, and
            // passes; without the exclusion it would get 2 and be refused.
            int compte = 0;
            for (const QList<Racine>& autre : groupes)
                for (const Racine& a : autre)
                    if (r.texte.startsWith(a.texte)) compte += a.exclue ? -1 : 1;
            if (compte != 1) return { messageCompte(r.texte, compte), g + 1 };
        }
    }
    return {};
}

QString TitreOccurrences(int groupe)
{
    // The number is preceded by two blanks, one from the text and one from avecBlanc.
    return QStringLiteral("Erreur sur le ") + avecBlanc(groupe) + QStringLiteral("° regroupement.");
}

} // namespace accounts
