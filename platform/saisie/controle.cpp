#include "platform/saisie/controle.h"

#include "platform/vb/chaines.h"
#include "platform/vb/convention.h"
#include "platform/vb/dates.h"

#include <QRegularExpression>
#include <cmath>

namespace saisie {

namespace {

    bool estSeparateurDate(QChar c)
    {
        return c == u'/' || c == u'-' || c == u'.' || c == u' ';
    }

    // The parts of a typed date or time: either split at the separators, or cut from a run of
    // digits by the given widths (the last part takes what is left).
    std::optional<QList<int>> parties(const QString& texte, const QList<int>& largeurs, bool estHeure)
    {
        QList<int> resultat;
        const bool separe = std::any_of(texte.begin(), texte.end(), [&](QChar c) {
            return estHeure ? (c == u':' || c == u'h' || c == u'H' || c == u'.') : estSeparateurDate(c);
        });
        if (separe) {
            static const QRegularExpression sepDate(QStringLiteral("[/\\-. ]"));
            static const QRegularExpression sepHeure(QStringLiteral("[:hH.]"));
            for (const QString& morceau : texte.split(estHeure ? sepHeure : sepDate)) {
                bool ok = false;
                const int v = morceau.toInt(&ok);
                if (!ok && !(estHeure && morceau.isEmpty())) return std::nullopt;
                resultat << v;
            }
            return resultat;
        }
        for (const QChar c : texte)
            if (!c.isDigit()) return std::nullopt;
        int pos = 0;
        for (int i = 0; i < largeurs.size() && pos < texte.size(); ++i) {
            const bool derniere = i == largeurs.size() - 1;
            const int n = derniere ? int(texte.size()) - pos : largeurs[i];
            resultat << QStringView(texte).mid(pos, n).toInt();
            pos += n;
        }
        return resultat;
    }

    // A bound of the message. The bound the digits set (n nines, a point, d nines) is
    // written digit by digit: from 15 digits on, a double cannot hold it.
    QString texteNombreBorne(const ParametresSaisie& p, double v)
    {
        ParametresSaisie sansZero = p;
        sansZero.zeroRemplace = false;
        const double plafond = plafondChiffres(p);
        if (std::fabs(v) != plafond || p.entiers < 15) return ecritNombre(sansZero, v);
        sansZero.decimales = 0;
        QString texte
            = ecritNombre(sansZero, std::pow(10.0, p.entiers) / 10).replace(u'1', u'9').replace(u'0', u'9');
        if (p.decimales > 0) texte += vb::convention().decimal + QString(p.decimales, u'9');
        return v < 0 ? QStringLiteral("-") + texte : texte;
    }

    Resultat refus(const QString& message)
    {
        Resultat r;
        r.valide = false;
        r.message = message;
        return r;
    }

    Resultat verifieNombre(const ParametresSaisie& p, const QString& texte)
    {
        const auto v = lisNombre(texte);
        if (!v) return refus(QStringLiteral("La valeur \"%1\" n'est pas un nombre.").arg(texte.trimmed()));
        const double plafond = plafondChiffres(p);
        const double bas = std::max(p.minimum.value_or(-plafond), -plafond);
        const double haut = std::min(p.maximum.value_or(plafond), plafond);
        QString compact = texte;
        compact.remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F));
        const int virgule = std::max(compact.indexOf(u','), compact.indexOf(u'.'));
        if (virgule >= 0) {
            int decimales = 0;
            for (int i = virgule + 1; i < compact.size() && compact.at(i).isDigit(); ++i)
                ++decimales;
            if (decimales > p.decimales)
                return refus(p.decimales == 0
                        ? QStringLiteral("Cette zone n'admet pas de décimales.")
                        : QStringLiteral("Cette zone n'admet que %1 décimale(s).").arg(p.decimales));
        }
        if (*v < bas || *v > haut)
            return refus(QStringLiteral("Vous devez saisir une valeur@comprise entre %1 et %2")
                             .arg(texteNombreBorne(p, bas), texteNombreBorne(p, haut)));
        Resultat r;
        r.valeur = *v;
        r.texte = ecritNombre(p, *v);
        return r;
    }

    Resultat verifieDate(const ParametresSaisie& p, const QString& texte, const QDate& aujourdhui)
    {
        const QString t = texte.trimmed();
        if (t.isEmpty()) {
            if (p.estObligatoire()) return refus(QStringLiteral("Cette zone doit être renseignée."));
            return {};
        }
        Resultat r;
        if (p.genreDate == GenreDate::JourMoisAnnee || p.genreDate == GenreDate::MoisAnnee) {
            const auto d = lisDate(t, p.genreDate, aujourdhui);
            if (!d)
                return refus(p.genreDate == GenreDate::MoisAnnee
                        ? QStringLiteral("Le mois \"%1\" n'est pas valide.@Saisissez-le sous la forme mm/aa.")
                              .arg(t)
                        : QStringLiteral(
                            "La date \"%1\" n'est pas valide.@Saisissez-la sous la forme jj/mm/aa.")
                              .arg(t));
            r.valeur = *d;
            r.texte = ecritDate(*d, p.genreDate);
            return r;
        }
        const auto s = lisHeure(t, p.genreDate);
        if (!s)
            return refus(p.genreDate == GenreDate::Duree
                    ? QStringLiteral("La durée \"%1\" n'est pas valide.").arg(t)
                    : QStringLiteral("L'heure \"%1\" n'est pas valide.").arg(t));
        r.valeur = *s;
        r.texte = ecritHeure(*s, p.genreDate);
        return r;
    }

    Resultat verifieChoix(const ParametresSaisie& p, const QString& texte)
    {
        if (texte.isEmpty()) {
            if (p.obligatoire.value_or(false))
                return refus(QStringLiteral("Choisissez l'une des valeurs proposées."));
            return {};
        }
        const int i = indexChoix(p, texte);
        if (i < 0) return refus(QStringLiteral("\"%1\" n'est pas l'une des valeurs proposées.").arg(texte));
        Resultat r;
        r.texte = toucheChoix(p.choix.at(i));
        r.valeur = r.texte;
        return r;
    }

    Resultat verifieTexte(const ParametresSaisie& p, const QString& texte)
    {
        QString t = p.casse == Casse::Majuscules ? vb::UCase(texte) : texte;
        if (p.code) t = t.trimmed();
        if (t.isEmpty()) {
            if (p.estObligatoire()) return refus(QStringLiteral("Cette zone doit être renseignée."));
            Resultat r;
            r.valeur = t;
            return r;
        }
        if (p.longueur > 0 && t.size() > p.longueur)
            return refus(QStringLiteral("La saisie est limitée à %1 caractères.").arg(p.longueur));
        if (!p.filtre.isEmpty()) {
            for (const QChar c : t)
                if (!caractereAutorise(p.filtre, c))
                    return refus(
                        QStringLiteral("Le caractère \"%1\" n'est pas autorisé dans cette zone.").arg(c));
        }
        if (p.complete && p.longueur > 0 && t.size() < p.longueur) {
            const QString pad(p.longueur - t.size(), p.padCaractere);
            t = p.completeADroite ? t + pad : pad + t;
        }
        if (!p.motif.isEmpty() && !correspondMotif(t, p.motif))
            return refus(QStringLiteral("La valeur \"%1\" n'est pas admise dans cette zone.").arg(t));
        if (!p.racines.isEmpty()) {
            const bool admis = std::any_of(p.racines.begin(), p.racines.end(),
                [&](const QString& racine) { return t.startsWith(racine); });
            if (!admis)
                return refus(QStringLiteral("Le compte doit commencer par %1.")
                                 .arg(p.racines.join(QStringLiteral(", "))));
        }
        Resultat r;
        r.texte = t;
        r.valeur = t;
        return r;
    }

    // One element of a Like pattern or filter, at position i: a class in brackets or one character.
    bool correspondElement(const QString& motif, int& i, QChar c)
    {
        if (motif.at(i) != u'[') {
            const QChar m = motif.at(i++);
            return m == u'?' || (m == u'#' && c.isDigit()) || (m != u'#' && m == c);
        }
        const int fin = motif.indexOf(u']', i + 1);
        if (fin < 0) {
            ++i;
            return c == u'[';
        }
        QStringView classe = QStringView(motif).mid(i + 1, fin - i - 1);
        i = fin + 1;
        bool negation = false;
        if (classe.startsWith(u'!')) {
            negation = true;
            classe = classe.mid(1);
        }
        bool dedans = false;
        for (int k = 0; k < classe.size(); ++k) {
            if (k + 2 < classe.size() && classe.at(k + 1) == u'-') {
                dedans = dedans || (c >= classe.at(k) && c <= classe.at(k + 2));
                k += 2;
            } else {
                dedans = dedans || c == classe.at(k);
            }
        }
        return dedans != negation;
    }

    bool correspondDepuis(const QString& texte, int t, const QString& motif, int m)
    {
        while (m < motif.size()) {
            if (motif.at(m) == u'*') {
                for (int k = t; k <= texte.size(); ++k)
                    if (correspondDepuis(texte, k, motif, m + 1)) return true;
                return false;
            }
            if (t >= texte.size() || !correspondElement(motif, m, texte.at(t))) return false;
            ++t;
        }
        return t == texte.size();
    }

} // namespace

Resultat verifie(const ParametresSaisie& p, const QString& texte, const QDate& aujourdhui)
{
    switch (p.genre) {
    case Genre::Nombre:
        return verifieNombre(p, texte);
    case Genre::Date:
        return verifieDate(p, texte, aujourdhui);
    case Genre::Choix:
        return verifieChoix(p, texte);
    case Genre::Texte:
        break;
    }
    return verifieTexte(p, texte);
}

std::optional<double> lisNombre(const QString& texte)
{
    QString t = texte;
    t.remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F));
    if (t.isEmpty()) return 0.0;
    bool negatif = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negatif = t.at(0) == u'-';
        t.remove(0, 1);
    } else if (t.endsWith(u'-')) {
        negatif = true;
        t.chop(1);
    }
    t.replace(u',', u'.');
    static const QRegularExpression nombre(QStringLiteral("^(\\d*)(\\.(\\d*))?$"));
    const auto m = nombre.match(t);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
    const double v = t.toDouble();
    return negatif ? -v : v;
}

double plafondChiffres(const ParametresSaisie& p)
{
    return std::pow(10.0, p.entiers) - std::pow(10.0, -p.decimales);
}

QString ecritNombre(const ParametresSaisie& p, double valeur)
{
    const double facteur = std::pow(10.0, p.decimales);
    const double arrondi = std::round(valeur * facteur) / facteur;
    if (arrondi == 0 && p.zeroRemplace) return p.texteZero;
    const auto& convention = vb::convention();
    QString chiffres = QString::number(std::fabs(arrondi), 'f', p.decimales);
    QString entier = chiffres.section(u'.', 0, 0);
    const QString decimales = chiffres.section(u'.', 1, 1);
    if (!p.sansMilliers)
        for (int i = int(entier.size()) - 3; i > 0; i -= 3)
            entier.insert(i, convention.milliers);
    QString resultat = arrondi < 0 ? QStringLiteral("-") + entier : entier;
    if (p.decimales > 0) resultat += convention.decimal + decimales;
    return resultat;
}

std::optional<QDate> lisDate(const QString& texte, GenreDate genre, const QDate& aujourdhui)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const bool mois = genre == GenreDate::MoisAnnee;
    const auto p = parties(t, mois ? QList<int> { 2, 4 } : QList<int> { 2, 2, 4 }, false);
    if (!p || p->isEmpty()) return std::nullopt;
    // A run of digits is cut in pairs; an odd count cannot be read without guessing.
    const bool chiffresSeuls = std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    if (chiffresSeuls) {
        const QList<int> admis = mois ? QList<int> { 1, 2, 4, 6 } : QList<int> { 1, 2, 4, 6, 8 };
        if (!admis.contains(int(t.size()))) return std::nullopt;
    }
    const int n = int(p->size());
    if (n > (mois ? 2 : 3)) return std::nullopt;
    int jour = 1, m = 0, annee = aujourdhui.year();
    if (mois) {
        m = p->at(0);
    } else {
        jour = p->at(0);
        m = n >= 2 ? p->at(1) : aujourdhui.month();
    }
    if (n == (mois ? 2 : 3)) {
        annee = p->last();
        // Only a year typed with one or two digits is windowed; four digits stand as typed.
        qsizetype debut = chiffresSeuls ? (mois ? 2 : 4) : t.size();
        while (!chiffresSeuls && debut > 0 && !estSeparateurDate(t[debut - 1]))
            --debut;
        if (t.size() - debut <= 2)
            annee = vb::anneeFenetre(annee);
        else if (annee < 1000)
            return std::nullopt;
    }
    const QDate d(annee, m, jour);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString ecritDate(const QDate& date, GenreDate genre)
{
    if (!date.isValid()) return {};
    return date.toString(
        genre == GenreDate::MoisAnnee ? QStringLiteral("MM/yy") : QStringLiteral("dd/MM/yy"));
}

std::optional<int> lisHeure(const QString& texte, GenreDate genre)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const bool duree = genre == GenreDate::Duree;
    const bool secondes = genre == GenreDate::HeureMinuteSeconde;
    QList<int> largeurs = secondes ? QList<int> { 2, 2, 2 } : QList<int> { 2, 2 };
    // Digits alone: the last pairs are minutes (and seconds), the rest hours ("930" is 9:30).
    const bool chiffresSeuls = std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    if (chiffresSeuls && t.size() > 2) {
        const int reste = secondes ? 4 : 2;
        if (t.size() <= reste) return std::nullopt;
        largeurs = secondes ? QList<int> { int(t.size()) - 4, 2, 2 } : QList<int> { int(t.size()) - 2, 2 };
    }
    const auto p = parties(t, largeurs, true);
    if (!p || p->isEmpty() || p->size() > (secondes ? 3 : 2)) return std::nullopt;
    const int h = p->at(0);
    const int mn = p->size() > 1 ? p->at(1) : 0;
    const int s = p->size() > 2 ? p->at(2) : 0;
    if (h < 0 || mn < 0 || mn > 59 || s < 0 || s > 59 || (!duree && h > 23)) return std::nullopt;
    return h * 3600 + mn * 60 + s;
}

QString ecritHeure(int secondes, GenreDate genre)
{
    const int h = secondes / 3600;
    const int mn = (secondes / 60) % 60;
    QString t = QStringLiteral("%1:%2").arg(h, 2, 10, QChar(u'0')).arg(mn, 2, 10, QChar(u'0'));
    if (genre == GenreDate::HeureMinuteSeconde)
        t += QStringLiteral(":%1").arg(secondes % 60, 2, 10, QChar(u'0'));
    return t;
}

QChar toucheChoix(const QString& libelle)
{
    for (int i = 0; i + 1 < libelle.size(); ++i) {
        if (libelle.at(i) == u'&') {
            if (libelle.at(i + 1) != u'&') return libelle.at(i + 1).toUpper();
            ++i;
        }
    }
    const QString visible = libelleChoix(libelle).trimmed();
    return visible.isEmpty() ? QChar() : visible.at(0).toUpper();
}

QString libelleChoix(const QString& libelle)
{
    QString resultat;
    for (int i = 0; i < libelle.size(); ++i) {
        if (libelle.at(i) == u'&' && i + 1 < libelle.size())
            ++i;
        else if (libelle.at(i) == u'&')
            continue;
        resultat += libelle.at(i);
    }
    return resultat;
}

int indexChoix(const ParametresSaisie& p, const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty()) return -1;
    for (int i = 0; i < p.choix.size(); ++i) {
        if (libelleChoix(p.choix.at(i)).isEmpty()) continue;
        if (t.size() == 1 ? toucheChoix(p.choix.at(i)) == t.at(0).toUpper()
                          : libelleChoix(p.choix.at(i)).compare(t, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QChar> filtreCaractere(const ParametresSaisie& p, QChar c)
{
    switch (p.genre) {
    case Genre::Nombre:
        if (c.isDigit()) return c;
        if ((c == u',' || c == u'.') && p.decimales > 0) return vb::convention().decimal;
        if (c == u'-' && p.minimum.value_or(-1) < 0) return c;
        return std::nullopt;
    case Genre::Date:
        if (c.isDigit()) return c;
        if (p.genreDate == GenreDate::JourMoisAnnee || p.genreDate == GenreDate::MoisAnnee)
            return estSeparateurDate(c) ? std::optional<QChar>(u'/') : std::nullopt;
        return (c == u':' || c == u'h' || c == u'H' || c == u'.') ? std::optional<QChar>(u':') : std::nullopt;
    case Genre::Choix:
        return std::nullopt;
    case Genre::Texte:
        break;
    }
    const QChar r = p.casse == Casse::Majuscules ? vb::UCase(QString(c)).at(0) : c;
    if (!p.filtre.isEmpty() && !caractereAutorise(p.filtre, r)) return std::nullopt;
    return r;
}

bool texteEnCoursAdmis(const ParametresSaisie& p, const QString& texte)
{
    switch (p.genre) {
    case Genre::Texte:
        return p.longueur <= 0 || texte.size() <= p.longueur;
    case Genre::Choix:
        return true;
    case Genre::Date: {
        const int max = p.genreDate == GenreDate::JourMoisAnnee ? 10
            : p.genreDate == GenreDate::MoisAnnee               ? 7
            : p.genreDate == GenreDate::Duree                   ? 12
                                                                : 8;
        return texte.size() <= max;
    }
    case Genre::Nombre:
        break;
    }
    QString t = texte;
    t.remove(u' ').remove(QChar(0xA0)).remove(QChar(0x202F));
    if (t.startsWith(u'-')) t.remove(0, 1);
    if (t.contains(u'-')) return false;
    t.replace(u'.', u',');
    const QStringList morceaux = t.split(u',');
    if (morceaux.size() > 2 || (morceaux.size() == 2 && p.decimales == 0)) return false;
    QString entier = morceaux.at(0);
    while (entier.size() > 1 && entier.startsWith(u'0'))
        entier.remove(0, 1);
    return entier.size() <= p.entiers && (morceaux.size() < 2 || morceaux.at(1).size() <= p.decimales);
}

bool caractereAutorise(const QString& filtre, QChar c)
{
    for (int i = 0; i < filtre.size();) {
        // The filter's own classes: "@C" any digit, "@L" any letter (accented ones too), "${n}" the
        // character of code n, for what cannot be written in a parameter string (a blank).
        const QStringView reste = QStringView(filtre).mid(i);
        if (reste.startsWith(QLatin1String("@C"))) {
            if (c.isDigit()) return true;
            i += 2;
            continue;
        }
        if (reste.startsWith(QLatin1String("@L"))) {
            if (c.isLetter()) return true;
            i += 2;
            continue;
        }
        if (reste.startsWith(QLatin1String("${"))) {
            const int fin = reste.indexOf(u'}');
            bool ok = false;
            const int code = fin > 2 ? reste.mid(2, fin - 2).toInt(&ok) : 0;
            if (ok && code >= 0 && code <= 255) {
                if (c == vb::Chr(code).at(0)) return true;
                i += fin + 1;
                continue;
            }
        }
        if (correspondElement(filtre, i, c)) return true;
    }
    return false;
}

bool correspondMotif(const QString& texte, const QString& motif)
{
    return correspondDepuis(texte, 0, motif, 0);
}

} // namespace saisie
