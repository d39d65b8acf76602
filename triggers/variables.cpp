// The persistent variables: names, type words, text forms, and the file (variables.h).

#include "triggers/variables.h"

#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/xml/document.h"

#include <QDate>
#include <QStringDecoder>

namespace declencheurs {

// The pointer leads into this store, so a change made through it changes the group itself; it
// should not be kept once groups are added or removed. When two groups carry the same id, the
// first one is returned, and an unknown id gives nullptr.
ListeVariables* MagasinVariables::variables(const QString& id)
{
    for (GroupeVariables& g : groupes)
        if (g.id == id) return &g.variables;
    return nullptr;
}

// Names are put in capitals before they are checked, so "total_1" gives "TOTAL_1". Only A to Z,
// the underscore and, after the first character, digits pass: "1A" and "É" raise ErrDeclencheur,
// as does an empty name.
QString NormaliseNomVariable(const QString& nom)
{
    const QString majuscules = nom.toUpper();
    if (majuscules.isEmpty())
        vb::leveErreur(ErrDeclencheur, QStringLiteral("Nom de variable persistente incorrecte : le nom ne peut pas être vide !"));
    for (qsizetype i = 0; i < majuscules.size(); ++i) {
        const char16_t c = majuscules.at(i).unicode();
        const bool permis = (c >= u'A' && c <= u'Z') || c == u'_' || (i > 0 && c >= u'0' && c <= u'9');
        if (!permis)
            vb::leveErreur(ErrDeclencheur, QStringLiteral("Nom de variable persistente incorrecte : '%1'").arg(majuscules));
    }
    return majuscules;
}

// The word returned is what EcritVariables puts in the `type` attribute and what ConvertitValeur
// chooses its conversion by, so both must know the same words. Empty and Null share "null", so an
// Empty value comes back as Null after a write and a read.
QString TypeVariable(const vb::Variant& valeur)
{
    using K = vb::Kind;
    switch (valeur.kind()) {
    case K::Empty:
    case K::Null:
        return QStringLiteral("null");
    case K::Integer:
    case K::Long:
        return QStringLiteral("int");
    case K::Single:
    case K::Double:
        return QStringLiteral("dbl");
    case K::Date:
        return QStringLiteral("date");
    case K::Boolean:
        return QStringLiteral("bool");
    default:
        return QStringLiteral("str");
    }
}

// The inverse of ConvertitValeur: each text is in the form that function reads back for the same
// type word.
QString ValeurTexte(const vb::Variant& valeur)
{
    const QString type = TypeVariable(valeur);
    if (type == QLatin1String("null")) return {};
    if (type == QLatin1String("bool")) return vb::CBool(valeur) ? QStringLiteral("1") : QStringLiteral("0");
    // CStr may give a decimal comma; the file always holds a point, so 1,5 is written 1.5.
    if (type == QLatin1String("dbl")) return vb::CStr(valeur).replace(u',', u'.');
    // The zero padding matters: dateDeTexte finds each part by its position, so every part must
    // keep its width, as in "05/03/2024 04:07:09".
    if (type == QLatin1String("date")) {
        const vb::PartiesDate p = vb::decompose(vb::CDate(valeur));
        return QStringLiteral("%1/%2/%3 %4:%5:%6")
            .arg(p.jour, 2, 10, QLatin1Char('0'))
            .arg(p.mois, 2, 10, QLatin1Char('0'))
            .arg(p.annee, 4, 10, QLatin1Char('0'))
            .arg(p.heure, 2, 10, QLatin1Char('0'))
            .arg(p.minute, 2, 10, QLatin1Char('0'))
            .arg(p.seconde, 2, 10, QLatin1Char('0'));
    }
    return vb::CStr(valeur);
}

namespace {

    void signale(ErreurDeclencheur* erreur, const QString& texte)
    {
        if (erreur) *erreur = { vb::ErrTypeIncompatible, texte };
    }

    // "jj/mm/aaaa hh:mm:ss": the date formed, a day past the month's end being its last day.
    vb::Variant dateDeTexte(const QString& texte, ErreurDeclencheur* erreur)
    {
        QString t = texte;
        // A date alone means midnight: the 10 characters of "05/03/2024" plus these 9 make the 19
        // required below.
        if (!t.contains(u' ')) t += QStringLiteral(" 00:00:00");
        bool juste = t.size() == 19;
        // A part that is missing or not a number counts as 0 and marks the text as wrong; reading
        // goes on, so that the error is reported once, at the end.
        const auto partie = [&](int debut, int longueur) {
            bool ok = false;
            const int n = t.mid(debut, longueur).toInt(&ok);
            if (!ok) juste = false;
            return ok ? n : 0;
        };
        const int jour = partie(0, 2), mois = partie(3, 2), annee = partie(6, 4);
        const int heure = partie(11, 2), minute = partie(14, 2), seconde = partie(17, 2);
        vb::Variant valeur;
        try {
            int j = jour;
            // "31/02/2024" becomes 29/02/2024, where DateSerial would otherwise roll over into
            // March. Outside these ranges the day is left as it is and DateSerial deals with the
            // parts.
            if (mois >= 1 && mois <= 12 && annee >= 100) j = std::min(j, QDate(annee, mois, 1).daysInMonth());
            const double serie = vb::DateSerial(annee, mois, j).serie;
            const double heures = vb::TimeSerial(heure, minute, seconde).serie;
            // In a date serial the fraction counts the time forward from midnight even when the
            // day is negative, so it must move away from zero: day -1 at 06:00 is -1.25, not
            // -0.75.
            valeur = vb::Variant(vb::verifiePlage(serie + (serie < 0 ? -heures : heures)));
        } catch (const vb::Erreur&) {
            juste = false;
        }
        if (!juste) signale(erreur, QStringLiteral("Type de variable incompatible : date attendue (jj/mm/yyyy hh:mm:ss)"));
        return valeur;
    }

} // namespace

// On a failed conversion `erreur` is filled when the caller gave one; it is left untouched on
// success. A type word not known here is no error: the text is kept as a string.
vb::Variant ConvertitValeur(const QString& type, const QString& texte, ErreurDeclencheur* erreur)
{
    if (type == QLatin1String("bool")) {
        const QString m = texte.toUpper();
        // Anything but these four texts is true, "NON" or " 0" included, since the text is not
        // trimmed.
        return vb::Variant(!(m.isEmpty() || m == QLatin1String("0") || m == QLatin1String("FAUX") || m == QLatin1String("FALSE")));
    }
    if (type == QLatin1String("int")) {
        bool ok = false;
        // Surrounding spaces are accepted, but 2147483648 does not fit in 32 bits and is refused
        // like any text that is no number; the result is then Empty.
        const qint32 n = texte.trimmed().toInt(&ok);
        if (!ok) {
            signale(erreur, QStringLiteral("Type de variable incompatible : entier attendu"));
            return {};
        }
        return vb::Variant(n);
    }
    if (type == QLatin1String("dbl")) return vb::Variant(core::ValDecimale(vb::Variant(texte)));
    if (type == QLatin1String("null")) return vb::Variant(vb::Null);
    if (type == QLatin1String("date")) return dateDeTexte(texte, erreur);
    return vb::Variant(texte);
}

// Positions start at 1, and -1 means absent. The comparison is exact, so the name must have the
// same capitals as the one stored.
int PositionVariable(const ListeVariables& liste, const QString& nom)
{
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (liste.at(i).first == nom) return static_cast<int>(i) + 1;
    return -1;
}

// Faults in the file do not throw: a file too large, unreadable as XML or with another root gives
// no groups, while a faulty group or variable is skipped and the rest kept. In each case
// `complete` becomes false.
LectureVariables LitVariables(const QByteArray& octets)
{
    LectureVariables lecture;
    const auto manque = [&](const QString& probleme) {
        // Only the first problem is kept; later ones leave its text in place.
        if (lecture.complete) lecture.probleme = probleme;
        lecture.complete = false;
    };
    if (octets.size() > TailleMaxFichierVariables) {
        manque(QStringLiteral("le fichier dépasse %1 octets").arg(TailleMaxFichierVariables));
        return lecture;
    }
    // Written in Windows-1252 without declaration; a file in UTF-8 is read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The strict reading comes first because accented Windows-1252 text is rarely valid UTF-8: an
    // "é" is the lone byte E9, which is an error before a quote or a plain letter. The reverse
    // order would not work, as UTF-8 bytes would pass for Windows-1252 characters.
    QString texte = utf8.decode(octets);
    if (utf8.hasError()) texte = codepage::fromCp1252(octets);
    qorxml::Document document;
    try {
        document.LoadXml(texte);
    } catch (const vb::Erreur& e) {
        manque(e.description());
        return lecture;
    }
    if (document.Root().Name() != QLatin1String("DclVariables")) {
        manque(QStringLiteral("l'élément racine n'est pas DclVariables"));
        return lecture;
    }
    for (const qorxml::Element& dcl : document.Root().Children(QStringLiteral("Dcl"))) {
        if (!dcl.HasAttribute(QStringLiteral("id"))) {
            manque(QStringLiteral("un groupe sans identifiant"));
            continue;
        }
        GroupeVariables groupe { dcl.GetAttribute(QStringLiteral("id")), {} };
        for (const qorxml::Element& var : dcl.Children(QStringLiteral("Var"))) {
            if (!var.HasAttribute(QStringLiteral("name")) || !var.HasAttribute(QStringLiteral("type"))
                || !var.HasAttribute(QStringLiteral("value"))) {
                manque(QStringLiteral("une variable du groupe « %1 » sans nom, type ou valeur").arg(groupe.id));
                continue;
            }
            const QString valeur = var.GetAttribute(QStringLiteral("value"));
            if (valeur.size() > LongueurMaxValeur) {
                manque(QStringLiteral("une valeur du groupe « %1 » dépasse %2 caractères").arg(groupe.id).arg(LongueurMaxValeur));
                continue;
            }
            // No error slot is passed, so a value that does not convert, such as "abc" for an int,
            // is stored as Empty and does not affect `complete`.
            groupe.variables.append({ var.GetAttribute(QStringLiteral("name")),
                ConvertitValeur(var.GetAttribute(QStringLiteral("type")), valeur) });
        }
        lecture.magasin.groupes.append(std::move(groupe));
    }
    return lecture;
}

namespace {

    // An attribute's value as XML keeps it whole: escaped, line ends and tabs as references.
    QString valeurAttribut(const QString& texte)
    {
        QString r = qorxml::TexteXml(texte);
        // Must follow the escaping, or the "&" of these references would itself be escaped. Left
        // raw, these characters would be turned into spaces when an XML parser normalises the
        // attribute.
        r.replace(u'\n', QStringLiteral("&#10;")).replace(u'\r', QStringLiteral("&#13;")).replace(u'\t', QStringLiteral("&#9;"));
        return r;
    }

    // Windows-1252, the characters it lacks as character references.
    QByteArray enCp1252(const QString& texte)
    {
        QByteArray octets;
        octets.reserve(texte.size());
        for (qsizetype i = 0; i < texte.size(); ++i) {
            const QChar c = texte.at(i);
            if (c.unicode() < 0x80) {
                octets.append(static_cast<char>(c.unicode()));
                continue;
            }
            // A character beyond U+FFFF takes two QChars but must give one reference: D83D DE00
            // becomes "&#128512;". The second half is then skipped.
            if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
                octets.append("&#" + QByteArray::number(QChar::surrogateToUcs4(c, texte.at(i + 1))) + ';');
                ++i;
                continue;
            }
            // A real "?" was already handled as ASCII above, so here "?" can only mean that the
            // code page lacks the character: "Ω" is written "&#937;".
            const QByteArray un = codepage::toCp1252(QString(c));
            if (un.size() == 1 && un != "?") octets.append(un);
            else octets.append("&#" + QByteArray::number(c.unicode()) + ';');
        }
        return octets;
    }

} // namespace

// The references enCp1252 adds can only fall inside attribute values, since the tags and attribute
// names are plain ASCII; that is why the whole text can be encoded in one go at the end.
QByteArray EcritVariables(const MagasinVariables& magasin)
{
    QString xml = QStringLiteral("<DclVariables>");
    for (const GroupeVariables& g : magasin.groupes) {
        // A group without variables is not written, so it no longer exists after the next read.
        if (g.variables.isEmpty()) continue;
        xml += QStringLiteral("<Dcl id=\"%1\">").arg(valeurAttribut(g.id));
        // The three texts go into a single arg call, which replaces all the markers at once; with
        // chained calls, a "%2" inside a name would be taken for a marker.
        for (const auto& [nom, valeur] : g.variables)
            xml += QStringLiteral("<Var name=\"%1\" type=\"%2\" value=\"%3\"/>")
                       .arg(valeurAttribut(nom), TypeVariable(valeur), valeurAttribut(ValeurTexte(valeur)));
        xml += QStringLiteral("</Dcl>");
    }
    xml += QStringLiteral("</DclVariables>");
    return enCp1252(xml);
}

} // namespace declencheurs
