/*
 * Converts loosely typed values to dates, numbers and text, and handles separated lists, bracketed
 * names and raw bytes. The numeric readers try a strict conversion, then a lenient one, then give
 * 0, so callers get a number instead of an error. The list functions number elements from 1 and
 * take their separator from the same helper. No state is kept here; AjouteElement and Extrait
 * modify the text they are given.
 */
#include "core/valeurs.h"

#include "platform/rtf/rtf.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace core {

namespace {

    QChar separateurDe(const QString& separateur)
    {
        // Only the first character of the separator counts, and an empty one means ";".
        return separateur.isEmpty() ? QLatin1Char(';') : separateur.front();
    }

} // namespace

vb::Variant DateSiecle(const vb::Variant& valeur)
{
    try {
        // A text says how its year was written: the reading windows a year of one or two
        // digits and keeps one of four ("15/03/45" and "15/03/2045" are both 2045, "1/1/1945" stays).
        if (valeur.isString()) return vb::IsDate(valeur) ? vb::Variant(vb::CDate(valeur)) : vb::Variant();
        // Anything that is neither text nor a date, a plain number included, gives Empty.
        if (valeur.kind() != vb::Kind::Date) return {};
        // A date value already has its century: moving it would send arithmetic across 2050
        // (a due date 30 days after 15/12/2049) back a hundred years.
        return vb::Variant(vb::CDate(valeur));
    } catch (const vb::Erreur&) {
    }
    return {};
}

double Arrondi(double nombre, int decimales)
{
    double facteur = 1;
    for (int i = 0; i < decimales; ++i)
        facteur *= 10;
    // The excess over 0.5 absorbs binary error: 2.345 times 100 can fall just below 234.5 and must
    // still give 2.35. Because of floor, negative halves go up: -2.5 with 0 decimals gives -2.
    return std::floor(nombre * facteur + 0.500001) / facteur;
}

double ValNum(const vb::Variant& valeur)
{
    try {
        return vb::CDbl(valeur);
    } catch (const vb::Erreur&) {
    }
    // Reached when the whole value is not a number: Val then keeps the leading figures, so "12abc"
    // gives 12.
    try {
        return vb::Val(vb::CStr(valeur));
    } catch (const vb::Erreur&) {
    }
    return 0;
}

double ValDecimale(const vb::Variant& valeur)
{
    try {
        return vb::CDbl(valeur);
    } catch (const vb::Erreur&) {
    }
    try {
        const QString texte = vb::CStr(valeur);
        QString nettoye = texte.trimmed();
        const qsizetype virgule = nettoye.indexOf(QLatin1Char(','));
        if (virgule < 0) return vb::Val(texte);
        // Val stops at a comma, so the first one becomes a point: "12,5 kg" gives 12.5 here, where
        // ValNum would give 12.
        nettoye[virgule] = QLatin1Char('.');
        return vb::Val(nettoye);
    } catch (const vb::Erreur&) {
    }
    return 0;
}

QString NumTexte(const vb::Variant& valeur)
{
    QString texte = vb::CStr(vb::Variant(ValNum(valeur)));
    const qsizetype virgule = texte.indexOf(QLatin1Char(','));
    // CStr follows the regional decimal sign; the point makes the text readable by Val again.
    if (virgule >= 0) texte[virgule] = QLatin1Char('.');
    return texte;
}

bool EstVide(const vb::Variant& valeur)
{
    // A text of spaces is not empty here.
    return valeur.isNull() || valeur.isEmpty() || (valeur.isString() && valeur.texteBrut().isEmpty());
}

vb::Variant SansNull(const vb::Variant& valeur)
{
    return valeur.isNull() ? vb::Variant(QString()) : valeur;
}

QString TexteOuVide(const vb::Variant& valeur)
{
    return valeur.isNull() ? QString() : vb::CStr(valeur);
}

int NombreElements(const QString& liste, const QString& separateur)
{
    if (liste.isEmpty()) return 0;
    // Empty elements count: "a;;b" has 3 and "a;" has 2, but an empty list has 0.
    return static_cast<int>(liste.count(separateurDe(separateur))) + 1;
}

QString ElementListe(const QString& liste, int numero, const QString& separateur)
{
    if (numero < 1) return {};
    const QChar sep = separateurDe(separateur);
    int courant = 1;
    qsizetype debut = 0;
    // Runs one step past the last character so that the final element, which has no separator
    // after it, is closed too. For element 2 of "a;b;c", the start moves to 2 and the separator at
    // 3 gives "b".
    for (qsizetype i = 0; i <= liste.size(); ++i) {
        if (i == liste.size() || liste.at(i) == sep) {
            if (courant == numero) return liste.mid(debut, i - debut);
            ++courant;
            debut = i + 1;
        }
    }
    return {};
}

void AjouteElement(QString& liste, const QString& element, const QString& separateur)
{
    // Adding an empty element to an empty list leaves it empty, so that element is not counted
    // afterwards.
    if (liste.isEmpty())
        liste = element;
    else
        liste += separateurDe(separateur) + element;
}

bool DansListe(const QString& liste, const QString& element, const QString& separateur)
{
    const int nombre = NombreElements(liste, separateur);
    for (int i = 1; i <= nombre; ++i) {
        // The comparison is exact, including case. An empty element is found in "a;;b" but not in
        // an empty list.
        if (ElementListe(liste, i, separateur) == element) return true;
    }
    return false;
}

QString Extrait(QString& texte, const QString& separateur)
{
    // Here the whole separator counts and its case does not: "a AND b" cut at " and " returns "a"
    // and leaves "b". If it is empty or not found, the whole text is returned and the source is
    // emptied.
    const qsizetype position = separateur.isEmpty() ? -1 : texte.indexOf(separateur, 0, Qt::CaseInsensitive);
    if (position < 0) {
        QString tout = texte;
        texte.clear();
        return tout;
    }
    QString avant = texte.left(position);
    texte = texte.mid(position + separateur.size());
    return avant;
}

QString AjouteCrochets(const QString& nom)
{
    if (nom.isEmpty()) return nom;
    QString resultat = nom;
    // Each bracket is tested on its own, so "[nom" only gains the closing one.
    if (!resultat.startsWith(QLatin1Char('['))) resultat.prepend(QLatin1Char('['));
    if (!resultat.endsWith(QLatin1Char(']'))) resultat.append(QLatin1Char(']'));
    return resultat;
}

QString EnleveCrochets(const QString& nom)
{
    QString resultat = nom;
    if (resultat.startsWith(QLatin1Char('['))) resultat.remove(0, 1);
    if (resultat.endsWith(QLatin1Char(']'))) resultat.chop(1);
    return resultat;
}

bool EstRTF(const QString& texte)
{
    return rtf::EstRTF(texte);
}

QString TexteRTF(const QString& texte)
{
    return rtf::TexteBrut(texte);
}

QString TrimLignes(const QString& texte)
{
    // Tabs are not in the set, so they stay and stop the trimming.
    auto estBlanc = [](QChar c) { return c == u'\n' || c == u'\r' || c == u' '; };
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && estBlanc(texte.at(debut)))
        ++debut;
    while (fin > debut && estBlanc(texte.at(fin - 1)))
        --fin;
    return texte.mid(debut, fin - debut);
}

QString ChaineAnsi(const char* adresse, int longueurMax)
{
    if (!adresse) return {};
    int longueur = 0;
    // The length is tested before the byte is read, so the text needs no final zero if longueurMax
    // is within the buffer.
    while (longueur < longueurMax && adresse[longueur] != 0)
        ++longueur;
    return codepage::fromCp1252(QByteArray(adresse, longueur));
}

QString DumpMemoire(const void* adresse, int nombre)
{
    const auto* octets = static_cast<const unsigned char*>(adresse);
    QString resultat = QStringLiteral("DEBUG: Dump hexa de l'adresse mémoire 0x")
        + QString::number(reinterpret_cast<quintptr>(adresse), 16).toUpper() + QStringLiteral(":\r\n");
    QString caracteres;
    // A null address gives the headings without any bytes.
    for (int i = 0; octets && i < nombre; ++i) {
        resultat += QStringLiteral("%1 ").arg(octets[i], 2, 16, QLatin1Char('0')).toUpper();
        if ((i + 1) % 16 == 0) resultat += QStringLiteral("\r\n");
        caracteres += octets[i] < 32 ? QChar(0x2022) : codepage::cp1252Char(octets[i]);
    }
    return resultat + QStringLiteral("\r\n\r\nCaractères:") + caracteres;
}

std::int32_t MotLong(std::int16_t haut, std::int16_t bas)
{
    // Each half goes through an unsigned 16-bit value first; otherwise a negative low word would
    // spread its sign over the high one. A high word of 1 and a low word of -1 give 0x0001FFFF, or
    // 131071.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(haut)) << 16)
        | static_cast<std::uint16_t>(bas));
}

} // namespace core
