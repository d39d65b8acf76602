#include "platform/vb/chaines.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"

#include <algorithm>

namespace vb {

namespace {
    Qt::CaseSensitivity casse(Comparaison mode)
    {
        return mode == Comparaison::Texte ? Qt::CaseInsensitive : Qt::CaseSensitive;
    }

    void verifiePositif(int n)
    {
        if (n < 0) leveErreur(ErrAppelIncorrect);
    }
} // namespace

QString Left(const QString& s, int longueur)
{
    verifiePositif(longueur);
    return s.left(longueur);
}

QString Right(const QString& s, int longueur)
{
    verifiePositif(longueur);
    return s.right(longueur);
}

QString Mid(const QString& s, int debut, int longueur)
{
    if (debut < 1 || longueur < -1) leveErreur(ErrAppelIncorrect);
    if (debut > s.size()) return {};
    return s.mid(debut - 1, longueur);
}

void Mid(QString& cible, int debut, int longueur, const QString& remplacement)
{
    if (debut < 1 || debut > cible.size() || longueur < -1) leveErreur(ErrAppelIncorrect);
    qsizetype n = remplacement.size();
    if (longueur >= 0) n = std::min<qsizetype>(n, longueur);
    n = std::min<qsizetype>(n, cible.size() - (debut - 1));
    cible.replace(debut - 1, n, remplacement.left(n));
}

int Len(const QString& s)
{
    return static_cast<int>(s.size());
}

int InStr(const QString& s, const QString& cherche, Comparaison mode)
{
    return InStr(1, s, cherche, mode);
}

int InStr(int debut, const QString& s, const QString& cherche, Comparaison mode)
{
    if (debut < 1) leveErreur(ErrAppelIncorrect);
    if (debut > s.size()) return 0;
    if (cherche.isEmpty()) return debut;
    return static_cast<int>(s.indexOf(cherche, debut - 1, casse(mode))) + 1;
}

int InStrRev(const QString& s, const QString& cherche, int debut, Comparaison mode)
{
    if (debut == 0 || debut < -1) leveErreur(ErrAppelIncorrect);
    if (debut == -1) debut = static_cast<int>(s.size());
    if (debut > s.size()) return 0;
    if (cherche.isEmpty()) return debut;
    // The match must end at or before position debut.
    const qsizetype depart = debut - cherche.size();
    if (depart < 0) return 0;
    return static_cast<int>(s.lastIndexOf(cherche, depart, casse(mode))) + 1;
}

QString Replace(
    const QString& s, const QString& cherche, const QString& par, int debut, int nombre, Comparaison mode)
{
    if (debut < 1 || nombre < -1) leveErreur(ErrAppelIncorrect);
    if (debut > s.size()) return {};
    QString texte = s.mid(debut - 1);
    if (cherche.isEmpty() || nombre == 0) return texte;
    QString r;
    qsizetype pos = 0;
    int faits = 0;
    while (nombre < 0 || faits < nombre) {
        const qsizetype trouve = texte.indexOf(cherche, pos, casse(mode));
        if (trouve < 0) break;
        r += QStringView(texte).sliced(pos, trouve - pos);
        r += par;
        pos = trouve + cherche.size();
        ++faits;
    }
    r += QStringView(texte).sliced(pos);
    return r;
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}
QString UCase(const QString& s)
{
    // Character by character, as Windows does under its code page: the length never changes
    // ("ß" stays, where Unicode makes "SS" of it) and a character of Windows-1252 whose capital is
    // not in the page ("µ") stays as it is, so that the text still fits its field and its file.
    QString resultat = s;
    for (QChar& c : resultat) {
        const QChar majuscule = c.toUpper();
        if (majuscule != c && (codepage::cp1252Code(c) < 0 || codepage::cp1252Code(majuscule) >= 0))
            c = majuscule;
    }
    return resultat;
}
QString LCase(const QString& s)
{
    return s.toLower();
}

QString Space(int nombre)
{
    verifiePositif(nombre);
    return QString(nombre, u' ');
}

QString String(int nombre, const QString& modele)
{
    verifiePositif(nombre);
    if (modele.isEmpty()) leveErreur(ErrAppelIncorrect);
    return QString(nombre, modele[0]);
}

QString String(int nombre, int code)
{
    verifiePositif(nombre);
    return QString(nombre, Chr(code % 256 < 0 ? code % 256 + 256 : code % 256)[0]);
}

QString StrReverse(const QString& s)
{
    QString r = s;
    std::reverse(r.begin(), r.end());
    return r;
}

QStringList Split(const QString& s, const QString& separateur, int limite, Comparaison mode)
{
    if (limite < -1) leveErreur(ErrAppelIncorrect);
    if (limite == 0) return {};
    if (s.isEmpty()) return {};
    if (separateur.isEmpty()) return { s };
    QStringList parties;
    qsizetype pos = 0;
    while (limite < 0 || parties.size() < limite - 1) {
        const qsizetype trouve = s.indexOf(separateur, pos, casse(mode));
        if (trouve < 0) break;
        parties.append(s.mid(pos, trouve - pos));
        pos = trouve + separateur.size();
    }
    parties.append(s.mid(pos));
    return parties;
}

QString Join(const QStringList& parties, const QString& separateur)
{
    return parties.join(separateur);
}

int StrComp(const QString& a, const QString& b, Comparaison mode)
{
    const int c = a.compare(b, casse(mode));
    return (c > 0) - (c < 0);
}

int Asc(const QString& s)
{
    if (s.isEmpty()) leveErreur(ErrAppelIncorrect);
    const int code = codepage::cp1252Code(s[0]);
    return code < 0 ? u'?' : code;
}

int AscW(const QString& s)
{
    if (s.isEmpty()) leveErreur(ErrAppelIncorrect);
    return s[0].unicode();
}

QString Chr(int code)
{
    if (code < 0 || code > 255) leveErreur(ErrAppelIncorrect);
    return QString(codepage::cp1252Char(code));
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535) leveErreur(ErrAppelIncorrect);
    return QString(QChar(static_cast<char16_t>(code & 0xFFFF)));
}

QString Str(const Variant& v)
{
    if (v.isNull()) leveErreur(ErrNullIncorrect);
    const double x = CDbl(v);
    QString t = texteNombre(x, v.kind() == Kind::Single ? 7 : 15);
    t.replace(convention().decimal, u'.');
    return x >= 0 ? u' ' + t : t;
}

QString LSet(const QString& cible, const QString& texte)
{
    return texte.left(cible.size()).leftJustified(cible.size(), u' ');
}

QString RSet(const QString& cible, const QString& texte)
{
    return texte.left(cible.size()).rightJustified(cible.size(), u' ');
}

} // namespace vb
