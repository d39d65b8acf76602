// The trigger scripts' web conventions (web.h).

#include "triggers/web.h"

#include "core/fichiers.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "triggers/declencheurs.h"
#include "triggers/hote.h"

namespace declencheurs {

namespace {

    // Membership is tested one character at a time and by case, hence both letter cases. "%" and
    // "+" stand in neither set, so a text already encoded is encoded a second time: "%20" becomes
    // "%2520".
    const QString AlphaNum = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QString PermisStrict = AlphaNum + QStringLiteral(":._-$(){}~");
    const QString Permis = AlphaNum + QStringLiteral(":.=_-$(){}~&/?");

    bool commencePar(const QString& texte, const char* prefixe)
    {
        return texte.startsWith(QLatin1String(prefixe), Qt::CaseInsensitive);
    }

    QString sansBarresEnTete(QString texte)
    {
        while (texte.startsWith(u'/') || texte.startsWith(u'\\'))
            texte.remove(0, 1);
        return texte;
    }

    QString adresseFichier(const QString& chemin)
    {
        return QStringLiteral("file://") + ReplaceText(chemin, QStringLiteral("\\"), QStringLiteral("/"));
    }

    QString adresseSansDonnees(const QString& url)
    {
        if (url.startsWith(QLatin1String("\\\\"))) return QStringLiteral("file:") + ReplaceText(url, QStringLiteral("\\"), QStringLiteral("/"));
        if (commencePar(url, "WWW")) return QStringLiteral("http://") + url;
        if (commencePar(url, "HTTP:") || commencePar(url, "HTTPS:")) return url;
        if (commencePar(url, "FILE:")) {
            const QString chemin = sansBarresEnTete(url.mid(5));
            // A drive path names a file of the Windows view of the disks; any other one is absolute.
            if (chemin.size() > 1 && chemin.at(1) == u':') return adresseFichier(win::cheminLinux(chemin));
            return adresseFichier(u'/' + chemin);
        }
        // Unlike the other schemes, this one is known only all in capitals or all in small
        // letters: "Local:x" falls through and is returned unchanged.
        if (url.startsWith(QLatin1String("LOCAL:")) || url.startsWith(QLatin1String("local:"))) {
            // The folder in the Windows form the trigger files are named in, then as this disk sees it.
            const QString dossier = core::CheminSansFichier(win::cheminWindows(FichierDeclencheur()));
            QString d = win::cheminLinux(dossier);
            if (!d.endsWith(u'/')) d += u'/';
            return adresseFichier(d + sansBarresEnTete(url.mid(6)));
        }
        return url;
    }

} // namespace

QString EncodeChampFormulaire(const QString& texte)
{
    // A single pass over the source, so the "%" and "+" written here are not encoded again: "a+b
    // c" gives "a%2Bb+c".
    QString r;
    r.reserve(texte.size());
    for (const QChar c : texte) {
        if (c == u'=') r += QStringLiteral("%3D");
        else if (c == u'+') r += QStringLiteral("%2B");
        else if (c == u' ') r += u'+';
        else if (c == u'&') r += QStringLiteral("%26");
        else r += c;
    }
    return r;
}

QString EncodeURL(const QString& texte, bool strict)
{
    const QString& permis = strict ? PermisStrict : Permis;
    QString r;
    for (const QChar c : texte) {
        if (c == u' ') {
            r += u'+';
        } else if (permis.contains(c)) {
            r += c;
        } else {
            // A negative code means the character has no Windows-1252 form; it goes out as "?",
            // that is "%3F". Otherwise "é" gives "%E9" and a tab, padded to two digits, "%09".
            const int code = codepage::cp1252Code(c);
            r += QStringLiteral("%%1").arg(code < 0 ? int('?') : code, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return r;
}

QString CorpsFormulaire(const ChampsWeb& champs)
{
    QStringList paires;
    for (const auto& [nom, valeur] : champs)
        paires << EncodeChampFormulaire(nom) + u'=' + EncodeChampFormulaire(valeur);
    return paires.join(u'&');
}

QString FormatURL(const QString& url, const ChampsWeb& champs)
{
    QString adresse = adresseSansDonnees(url);
    if (champs.isEmpty()) return adresse;
    QStringList paires;
    // The strict set keeps a "&" or "=" inside a name or value from passing for a separator: "a&b"
    // is sent as "a%26b".
    for (const auto& [nom, valeur] : champs)
        paires << EncodeURL(nom, true) + u'=' + EncodeURL(valeur, true);
    return adresse + u'?' + paires.join(u'&');
}

std::optional<CommandeLien> AnalyseLien(const QString& adresse)
{
    if (!commencePar(adresse, "ACTION:")) return std::nullopt;
    CommandeLien c;
    QString reste = adresse.mid(7), mot;
    // A link of a single word. Unknown words become an Action whose reference keeps the case it
    // was written in, as only the copy used for comparing is in capitals.
    if (!SepareDebut(reste, mot)) {
        const QString m = reste.toUpper();
        if (m == QLatin1String("CLOSE")) c.genre = CommandeLien::Fermer;
        else if (m == QLatin1String("FILLFORMS")) c.genre = CommandeLien::RemplirFormulaires;
        else if (m == QLatin1String("LOCKNAV")) c.genre = CommandeLien::Bloquer;
        else if (m == QLatin1String("UNLOCKNAV")) c.genre = CommandeLien::Debloquer;
        else {
            c.genre = CommandeLien::Action;
            c.reference = reste;
        }
        return c;
    }
    // A first word that matches none of these leaves genre at Rien with no reference, yet a
    // command is still returned, not nullopt.
    mot = mot.toUpper();
    if (mot == QLatin1String("POSTREQUEST")) {
        c.genre = CommandeLien::Poster;
        c.reference = reste;
    } else if (mot == QLatin1String("FILLFORM")) {
        c.genre = CommandeLien::RemplirFormulaire;
        c.reference = reste;
    } else if (mot == QLatin1String("FILLTAG") || mot == QLatin1String("FILLXML")) {
        c.genre = CommandeLien::RemplirBalise;
        QString element;
        // Up to three parts follow: element, attribute, key. Each split takes one part off the
        // front, so the key is all that remains, separators included; with two parts the key stays
        // empty.
        if (!SepareDebut(reste, element)) {
            c.reference = reste;
            return c;
        }
        c.reference = element;
        QString attribut;
        if (SepareDebut(reste, attribut)) {
            c.attribut = attribut;
            c.cle = reste;
        } else {
            c.attribut = reste;
        }
    }
    return c;
}

bool NavigationRefusee(const QString& adresse, bool documentCharge, bool navigationBloquee, const QString& adresseCourante)
{
    if (commencePar(adresse, "MAILTO:") || commencePar(adresse, "JAVASCRIPT:") || commencePar(adresse, "ABOUT:")) return false;
    return documentCharge && navigationBloquee && !adresse.startsWith(adresseCourante);
}

} // namespace declencheurs
