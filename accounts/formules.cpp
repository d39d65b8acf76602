/*
 * Checks the formula of one numbered line, rewrites it in a normalised form and cuts it into
 * elements. VerifieFormule settles blank and SOLDE formulas itself, then hands any other to
 * SyntaxeFormuleOk, which picks a helper by the first character. That helper checks its own
 * element, calls SyntaxeFormuleOk again on what follows, and rebuilds the text from both parts, so
 * corrections travel back through the QString reference while refusals are added to the message
 * list. DecoupeFormule and LignesReferencees check nothing and only split the text they are given.
 */
#include "accounts/formules.h"
#include "core/processus.h"

#include "platform/vb/variant.h"

namespace accounts {

// Gives a reference to the settings held in the process state, so a changed ValeurNumeriqueMax
// applies from the next number checked.
ReglagesFormules& reglagesFormules()
{
    return core::processus().etat<ReglagesFormules>();
}

// Overwrites the settings object in place with a default one instead of replacing it, so a
// reference taken earlier sees the defaults too.
void reinitialiseReglagesFormules()
{
    reglagesFormules() = ReglagesFormules();
}

QString MessageSyntaxeFormule()
{
    return QStringLiteral("!# Syntaxe incorrecte ! @@ Les Symboles acceptés sont les chiffres,@les Opérations \" + - "
                          "* / \", les parenthèses et@les mots \" #... \", \" TVA(#...) \" et \" SOLDE \"");
}

namespace {

    bool estChiffre(QChar c) { return c >= u'0' && c <= u'9'; }
    bool estSeparateur(QChar c) { return c == u',' || c == u'.'; }
    bool estOperateur(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/'; }

    // The value of a number as read up to its first invalid character, "." as decimal point.
    double valeurNombre(const QString& nombre)
    {
        QString lu;
        bool point = false;
        for (QChar c : nombre) {
            // A second point falls through to the break and ends the reading. The caller has
            // already turned commas into points.
            if (c == u'.' && !point) {
                point = true;
                lu += c;
            } else if (estChiffre(c)) {
                lu += c;
            } else {
                break;
            }
        }
        return lu.toDouble();
    }

    bool indexAdmis(int index, int ligne, QStringList& messages)
    {
        if (index >= 1 && index < ligne) return true;
        if (ligne <= 1)
            messages << QStringLiteral("Aucun indice de lignes ne peut être placé sur cette ligne.");
        else if (ligne == 2)
            messages << QStringLiteral("Les indices de lignes ne peuvent être égal qu'à la ligne #01.");
        else
            messages << QStringLiteral("Les indices placés sur cette ligne doivent @ être compris entre 1 et ")
                    + QString::number(ligne - 1);
        return false;
    }

    // The text that follows a closed group (parenthesis or VAT group) `tete`: empty, an implicit
    // product or an operator and the rest. `texte` gets the normalised whole.
    bool apresGroupe(QString& texte, const QString& tete, const QString& apres, int ligne, QStringList& messages)
    {
        if (apres.isEmpty()) {
            texte = tete;
            return true;
        }
        const QChar x = apres.at(0);
        QString reste = apres;
        // A value right after the closing parenthesis is an implicit product, made explicit here:
        // "(1+2)3" becomes "(1+2)*3".
        if (estChiffre(x) || estSeparateur(x) || x == u'T' || x == u'#' || x == u'(') {
            const bool ok = SyntaxeFormuleOk(reste, ligne, messages);
            texte = tete + u'*' + reste;
            return ok;
        }
        // The operator stays at the head of the rest, so operateur checks it and refuses a second
        // operator right behind it, as in "(1)+*2".
        if (estOperateur(x)) {
            const bool ok = SyntaxeFormuleOk(reste, ligne, messages);
            texte = tete + reste;
            return ok;
        }
        texte = tete + apres; // ")" or another character
        return false;
    }

    bool nombre(QString& texte, int ligne, QStringList& messages)
    {
        // A number starting with its separator gets a leading zero: ",5" becomes "0,5".
        const QString zero = estSeparateur(texte.at(0)) ? QStringLiteral("0") : QString();
        int fin = 0;
        while (fin < texte.size() && (estChiffre(texte.at(fin)) || estSeparateur(texte.at(fin))))
            ++fin;
        const QString chiffres = zero + texte.left(fin);
        const double maximum = reglagesFormules().ValeurNumeriqueMax;
        // The comma is replaced on a copy only, so the formula keeps the separator typed. A value
        // equal to the maximum is accepted.
        if (valeurNombre(QString(chiffres).replace(u',', u'.')) > maximum) {
            messages << QStringLiteral("!#Les valeurs numériques ne peuvent pas être supérieures à ")
                    + vb::CStr(vb::Variant(maximum));
            texte = zero + texte;
            return false;
        }
        if (fin == texte.size()) {
            texte = chiffres;
            return true;
        }
        const QChar x = texte.at(fin);
        // Implicit product before a group, a VAT group or a line reference: "2#1" becomes "2*#1".
        if (x == u'(' || x == u'T' || x == u'#') {
            QString reste = texte.mid(fin);
            const bool ok = SyntaxeFormuleOk(reste, ligne, messages);
            texte = chiffres + u'*' + reste;
            return ok;
        }
        if (estOperateur(x)) {
            // The operator is stepped over and the rest must stand as a formula by itself. "12+"
            // is refused because the rest is empty, while "12+-3" passes because operateur accepts
            // "-3".
            QString reste = texte.mid(fin + 1);
            const bool ok = SyntaxeFormuleOk(reste, ligne, messages);
            texte = chiffres + x + reste;
            return ok;
        }
        texte = zero + texte;
        return false;
    }

    bool groupeTva(QString& texte, int ligne, QStringList& messages)
    {
        if (!texte.startsWith(QLatin1String("T(#"))) return false;
        // The first ")" is the matching one, since the loop below refuses any "(" inside. A
        // missing one is added at the end: "T(#1+#2" becomes "T(#1+#2)".
        int fermante = texte.indexOf(u')');
        if (fermante < 0) {
            texte += u')';
            fermante = texte.size() - 1;
        }
        QString dedans = texte.mid(2, fermante - 2);
        // Inside: line references joined by operators, nothing else.
        bool diese = false;
        for (QChar c : dedans) {
            if (c == u'(') return false;
            if (c == u'#') {
                diese = true;
            } else if (estChiffre(c)) {
                if (!diese) return false;
            } else if (estOperateur(c)) {
                if (!diese) return false;
                // Each operator demands a new "#" before the next digit, so "#1+#2" passes but
                // "#1+5" is refused at the 5.
                diese = false;
            }
        }
        const QString apres = texte.mid(fermante + 1);
        if (!SyntaxeFormuleOk(dedans, ligne, messages)) {
            texte = QStringLiteral("T(") + dedans + u')' + apres;
            return false;
        }
        return apresGroupe(texte, QStringLiteral("T(") + dedans + u')', apres, ligne, messages);
    }

    bool reference(QString& texte, int ligne, QStringList& messages)
    {
        // A reference is "#" and one or two digits; a third digit refuses it rather than being
        // read as a separate number. The size tests come first because at() must not go past the
        // end.
        if (texte.size() == 1 || !estChiffre(texte.at(1))) return false;
        int chiffres = 1;
        if (texte.size() > 2 && estChiffre(texte.at(2))) chiffres = 2;
        if (texte.size() > 3 && chiffres == 2 && estChiffre(texte.at(3))) return false;
        const QString tete = texte.left(1 + chiffres);
        const int index = texte.mid(1, chiffres).toInt();
        if (tete.size() == texte.size()) return indexAdmis(index, ligne, messages);
        if (!indexAdmis(index, ligne, messages)) return false;
        const QChar x = texte.at(tete.size());
        // Implicit product: "#1#2" becomes "#1*#2". Apart from these two characters and the
        // operators, whatever follows a reference refuses the formula.
        if (x == u'#' || x == u'(') {
            QString reste = texte.mid(tete.size());
            const bool ok = SyntaxeFormuleOk(reste, ligne, messages);
            texte = tete + u'*' + reste;
            return ok;
        }
        if (estOperateur(x)) {
            QString reste = texte.mid(tete.size() + 1);
            const bool ok = SyntaxeFormuleOk(reste, ligne, messages);
            texte = tete + x + reste;
            return ok;
        }
        return false;
    }

    bool operateur(QString& texte, int ligne, QStringList& messages)
    {
        // Handles an operator at the head of a text, such as the sign of "-5". Something other
        // than an operator must follow it.
        if (texte.size() == 1 || estOperateur(texte.at(1))) return false;
        QString reste = texte.mid(1);
        const bool ok = SyntaxeFormuleOk(reste, ligne, messages);
        texte = texte.left(1) + reste;
        return ok;
    }

    bool groupe(QString& texte, int ligne, QStringList& messages)
    {
        if (texte.size() == 1) return false;
        int fermante = -1;
        // Looks for the parenthesis that closes the first one by counting depth. When none does,
        // one ")" is added and the scan starts again; each addition closes one level, so the loop
        // ends: "((1+2" becomes "((1+2))" after two additions.
        for (;;) {
            int profondeur = 0;
            for (int i = 0; i < texte.size(); ++i) {
                if (texte.at(i) == u'(') ++profondeur;
                if (texte.at(i) == u')' && --profondeur == 0) {
                    fermante = i;
                    break;
                }
            }
            if (fermante >= 0) break;
            texte += u')';
        }
        QString dedans = texte.mid(1, fermante - 1);
        const QString apres = texte.mid(fermante + 1);
        // The inside is checked as a complete formula, so "()" is refused for being empty.
        if (!SyntaxeFormuleOk(dedans, ligne, messages)) {
            texte = u'(' + dedans + u')' + apres;
            return false;
        }
        return apresGroupe(texte, u'(' + dedans + u')', apres, ligne, messages);
    }

} // namespace

// Blanks are not skipped: none of the branches takes one, so "1 + 2" is refused. The text may come
// back partly normalised even when the result is false.
bool SyntaxeFormuleOk(QString& texte, int ligne, QStringList& messages)
{
    if (texte.isEmpty()) return false;
    const QChar c = texte.at(0);
    if (estChiffre(c) || estSeparateur(c)) return nombre(texte, ligne, messages);
    if (c == u'T') return groupeTva(texte, ligne, messages);
    if (c == u'#') return reference(texte, ligne, messages);
    if (estOperateur(c)) return operateur(texte, ligne, messages);
    if (c == u'(') return groupe(texte, ligne, messages);
    return false;
}

bool VerifieFormule(QString& formule, int ligne, QStringList& messages)
{
    // A formula of blanks is no formula: accepted, and given back empty.
    if (formule.trimmed().isEmpty()) {
        formule.clear();
        return true;
    }
    if (formule.contains(QLatin1String("SOLDE"))) {
        if (ligne == 1) {
            messages << QStringLiteral("!#La formule 'SOLDE' ne doit pas se trouver sur la première ligne.");
            return false;
        }
        if (formule.trimmed() == QLatin1String("SOLDE")) return true;
        messages << QStringLiteral("!#Le mot 'SOLDE' doit être saisi sans complément.");
        return false;
    }
    // The short form "T(" lets the parser recognise a VAT group by a single letter; "TVA(" is put
    // back before returning.
    QString texte = QString(formule).replace(QLatin1String("TVA("), QLatin1String("T("));
    const bool ok = SyntaxeFormuleOk(texte, ligne, messages);
    // The limit applies to the normalised short form: added zeros, "*" and ")" count, and a VAT
    // group counts two characters fewer than it shows. The formula given back can therefore exceed
    // 30 characters.
    if (texte.size() <= 30) {
        // This general message follows any more precise one already added, such as a line index
        // out of range.
        if (!ok) messages << MessageSyntaxeFormule();
        formule = texte.replace(QLatin1String("T("), QLatin1String("TVA("));
        return ok;
    }
    // Too long: the user sees what fits, and must shorten it. A formula cut short would compute
    // another amount than the one typed ("...+1000" becoming "...+100"), so it is not accepted.
    messages << QStringLiteral("!#Formule trop longue.");
    formule = texte.left(30).replace(QLatin1String("T("), QLatin1String("TVA("));
    return false;
}

// Splits without validating: at the first character it does not know, it stops and returns the
// elements found so far. "TVA(#1)*2,5" gives DebutTva, Ligne 1, Fermante, Operateur and Nombre
// "2,5", the number staying as text with its comma. Both "TVA(" and "T(" are understood.
QList<ElementFormule> DecoupeFormule(const QString& formule)
{
    QList<ElementFormule> elements;
    const QString texte = formule.trimmed();
    if (texte == QLatin1String("SOLDE")) return { { ElementFormule::Solde, texte } };
    int i = 0;
    while (i < texte.size()) {
        const QChar c = texte.at(i);
        if (estChiffre(c) || estSeparateur(c)) {
            int fin = i;
            while (fin < texte.size() && (estChiffre(texte.at(fin)) || estSeparateur(texte.at(fin))))
                ++fin;
            elements.append({ ElementFormule::Nombre, texte.mid(i, fin - i) });
            i = fin;
        } else if (c == u'#') {
            int fin = i + 1;
            // Takes at most two digits, the same width as in reference. A "#" without a digit ends
            // the splitting.
            while (fin < texte.size() && fin < i + 3 && estChiffre(texte.at(fin)))
                ++fin;
            if (fin == i + 1) break;
            elements.append({ ElementFormule::Ligne, texte.mid(i, fin - i), texte.mid(i + 1, fin - i - 1).toInt() });
            i = fin;
        } else if (texte.mid(i, 4) == QLatin1String("TVA(")) {
            elements.append({ ElementFormule::DebutTva, texte.mid(i, 4) });
            i += 4;
        } else if (texte.mid(i, 2) == QLatin1String("T(")) {
            elements.append({ ElementFormule::DebutTva, texte.mid(i, 2) });
            i += 2;
        } else if (estOperateur(c)) {
            elements.append({ ElementFormule::Operateur, QString(c) });
            ++i;
        } else if (c == u'(') {
            elements.append({ ElementFormule::Ouvrante, QString(c) });
            ++i;
        } else if (c == u')') {
            elements.append({ ElementFormule::Fermante, QString(c) });
            ++i;
        } else {
            break;
        }
    }
    return elements;
}

// Each line is listed once, in order of first appearance: "#2+#1*#2" gives 2 then 1. SOLDE gives
// an empty list.
QList<int> LignesReferencees(const QString& formule)
{
    QList<int> lignes;
    for (const ElementFormule& e : DecoupeFormule(formule))
        if (e.genre == ElementFormule::Ligne && !lignes.contains(e.ligne)) lignes.append(e.ligne);
    return lignes;
}

} // namespace accounts
