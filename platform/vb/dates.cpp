#include "platform/vb/dates.h"

#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>
#include <cmath>

namespace vb {

namespace {

    // Exclusive bounds: the day before 01/01/100 and the day after 31/12/9999 (a negative
    // value carries its time as a fraction going further below).
    constexpr double serieMin = -657435;
    constexpr double serieMax = 2958466;

    const QDate& origine()
    {
        static const QDate d(1899, 12, 30);
        return d;
    }

    // A Date value holds its time as a positive fraction even before 1899 (-1.25 is
    // 29/12/1899 06:00), so time arithmetic works on the linear instant instead.
    double versLineaire(double serie)
    {
        const double jour = std::trunc(serie);
        return jour + std::fabs(serie - jour);
    }

    double depuisLineaire(double lineaire)
    {
        const double jour = std::floor(lineaire);
        const double fraction = lineaire - jour;
        return jour >= 0 ? jour + fraction : jour - fraction;
    }

    // The instant in whole seconds, rounded as VB shows it.
    long long secondesLineaires(double serie)
    {
        return std::llround(versLineaire(serie) * 86400.0);
    }

    long long divisionBasse(long long a, long long b)
    {
        long long q = a / b;
        if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
        return q;
    }

    double serieDuJour(int annee, int mois, int jour)
    {
        return static_cast<double>(origine().daysTo(QDate(annee, mois, jour)));
    }

    double serieDe(const Variant& v)
    {
        return CDate(v).serie;
    }

    int premierJourEffectif(int premierJour)
    {
        if (premierJour == vbUseSystemDayOfWeek) return convention().premierJourSemaine;
        if (premierJour < vbSunday || premierJour > vbSaturday) leveErreur(ErrAppelIncorrect);
        return premierJour;
    }

    // 1..7 from the first day of the week, for a day number since the origin (a Saturday).
    int jourSemaine(long long jour, int premierJour)
    {
        // Day 0 (30/12/1899) was a Saturday: 7 when Sunday is 1.
        const long long dimancheUn = ((jour % 7) + 7 + 6) % 7 + 1;
        return static_cast<int>((dimancheUn - premierJour + 7) % 7) + 1;
    }

    long long jourDe(double serie)
    {
        return static_cast<long long>(std::floor(versLineaire(serie)));
    }

    long long debutPremiereSemaine(int annee, int premierJour, int premiereSemaine)
    {
        const long long janvier = static_cast<long long>(serieDuJour(annee, 1, 1));
        const int js = jourSemaine(janvier, premierJour);
        const long long debut = janvier - (js - 1);
        switch (premiereSemaine) {
        case vbFirstFourDays:
            return (8 - js) >= 4 ? debut : debut + 7;
        case vbFirstFullWeek:
            return js == 1 ? debut : debut + 7;
        default:
            return debut;
        }
    }

    int semaineDeLAnnee(double serie, int premierJour, int premiereSemaine)
    {
        if (premiereSemaine == vbUseSystem) premiereSemaine = convention().premiereSemaineAnnee;
        if (premiereSemaine < vbFirstJan1 || premiereSemaine > vbFirstFullWeek) leveErreur(ErrAppelIncorrect);
        const long long jour = jourDe(serie);
        int annee = decompose(DateVB(serie)).annee;
        long long debut = debutPremiereSemaine(annee, premierJour, premiereSemaine);
        if (jour < debut) debut = debutPremiereSemaine(annee - 1, premierJour, premiereSemaine);
        // The last days of December may already be in the next year's first week when that week
        // is the one holding four days of January (the 31/12/2008, a Wednesday, is in week 1).
        if (premiereSemaine == vbFirstFourDays
            && jour >= debutPremiereSemaine(annee + 1, premierJour, premiereSemaine))
            return 1;
        return static_cast<int>((jour - debut) / 7) + 1;
    }

    enum class Intervalle {
        Annee,
        Trimestre,
        Mois,
        JourAnnee,
        Jour,
        JourSemaine,
        Semaine,
        Heure,
        Minute,
        Seconde
    };

    Intervalle intervalle(const QString& code)
    {
        const QString c = code.trimmed().toLower();
        if (c == u"yyyy") return Intervalle::Annee;
        if (c == u"q") return Intervalle::Trimestre;
        if (c == u"m") return Intervalle::Mois;
        if (c == u"y") return Intervalle::JourAnnee;
        if (c == u"d") return Intervalle::Jour;
        if (c == u"w") return Intervalle::JourSemaine;
        if (c == u"ww") return Intervalle::Semaine;
        if (c == u"h") return Intervalle::Heure;
        if (c == u"n") return Intervalle::Minute;
        if (c == u"s") return Intervalle::Seconde;
        leveErreur(ErrAppelIncorrect);
    }

    DateVB ajouteMois(double serie, long long mois)
    {
        const PartiesDate p = decompose(DateVB(serie));
        const long long total = static_cast<long long>(p.annee) * 12 + (p.mois - 1) + mois;
        const long long annee = divisionBasse(total, 12);
        const int m = static_cast<int>(total - annee * 12) + 1;
        if (annee < 100 || annee > 9999) leveErreur(ErrAppelIncorrect);
        const int jour = std::min(p.jour, QDate(static_cast<int>(annee), m, 1).daysInMonth());
        const double jourSerie = serieDuJour(static_cast<int>(annee), m, jour);
        const double fraction = std::fabs(serie - std::trunc(serie));
        return DateVB(jourSerie >= 0 ? jourSerie + fraction : jourSerie - fraction);
    }

    const std::array<QString, 12>& moisLongs()
    {
        static const std::array<QString, 12> noms { QStringLiteral("janvier"), QStringLiteral("février"),
            QStringLiteral("mars"), QStringLiteral("avril"), QStringLiteral("mai"), QStringLiteral("juin"),
            QStringLiteral("juillet"), QStringLiteral("août"), QStringLiteral("septembre"),
            QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre") };
        return noms;
    }

    const std::array<QString, 12>& moisCourts()
    {
        static const std::array<QString, 12> noms { QStringLiteral("janv."), QStringLiteral("févr."),
            QStringLiteral("mars"), QStringLiteral("avr."), QStringLiteral("mai"), QStringLiteral("juin"),
            QStringLiteral("juil."), QStringLiteral("août"), QStringLiteral("sept."), QStringLiteral("oct."),
            QStringLiteral("nov."), QStringLiteral("déc.") };
        return noms;
    }

    // Sunday first, as VB numbers the days.
    const std::array<QString, 7>& joursLongs()
    {
        static const std::array<QString, 7> noms { QStringLiteral("dimanche"), QStringLiteral("lundi"),
            QStringLiteral("mardi"), QStringLiteral("mercredi"), QStringLiteral("jeudi"),
            QStringLiteral("vendredi"), QStringLiteral("samedi") };
        return noms;
    }

    const std::array<QString, 7>& joursCourts()
    {
        static const std::array<QString, 7> noms { QStringLiteral("dim."), QStringLiteral("lun."),
            QStringLiteral("mar."), QStringLiteral("mer."), QStringLiteral("jeu."), QStringLiteral("ven."),
            QStringLiteral("sam.") };
        return noms;
    }

    // A month typed by name, full or abbreviated, with or without accents and dot.
    int moisNomme(QStringView mot)
    {
        auto simplifie = [](QStringView s) {
            QString r = s.toString().toLower();
            if (r.endsWith(u'.')) r.chop(1);
            r.replace(u'é', u'e').replace(u'û', u'u');
            return r;
        };
        const QString m = simplifie(mot);
        if (m.isEmpty()) return 0;
        for (int i = 0; i < 12; ++i) {
            if (m == simplifie(moisLongs()[i]) || m == simplifie(moisCourts()[i])) return i + 1;
        }
        return 0;
    }

    struct Jeton
    {
        QString texte;
        bool nombre = false;
    };

    bool lisHeure(QStringView t, double& fraction)
    {
        const QList<QStringView> parties = t.split(u':');
        if (parties.size() < 2 || parties.size() > 3) return false;
        int valeurs[3] = { 0, 0, 0 };
        for (qsizetype i = 0; i < parties.size(); ++i) {
            const QStringView p = parties[i].trimmed();
            if (p.isEmpty() || p.size() > 2) return false;
            for (QChar c : p) {
                if (!c.isDigit() || c.unicode() > 127) return false;
            }
            valeurs[i] = p.toInt();
        }
        if (valeurs[0] > 23 || valeurs[1] > 59 || valeurs[2] > 59) return false;
        fraction = (valeurs[0] * 3600 + valeurs[1] * 60 + valeurs[2]) / 86400.0;
        return true;
    }

    bool lisJour(QStringView t, double& serie)
    {
        QList<Jeton> jetons;
        Jeton courant;
        auto pousse = [&] {
            if (!courant.texte.isEmpty()) jetons.append(courant);
            courant = Jeton {};
        };
        for (QChar c : t) {
            const bool chiffre = c >= u'0' && c <= u'9';
            if (c == u'/' || c == u'-' || c == u' ' || c == u',' || c == QChar(0xA0)) {
                pousse();
            } else if (c == u'.') {
                // A dot ends an abbreviated month name as well as separating numbers.
                if (!courant.nombre && !courant.texte.isEmpty()) courant.texte += c;
                pousse();
            } else if (chiffre) {
                if (!courant.texte.isEmpty() && !courant.nombre) pousse();
                courant.nombre = true;
                courant.texte += c;
            } else if (c.isLetter()) {
                if (courant.nombre) pousse();
                courant.texte += c;
            } else {
                return false;
            }
        }
        pousse();
        if (jetons.size() < 2 || jetons.size() > 3) return false;

        int jour = 0, mois = 0, annee = 0;
        auto valeur = [](const Jeton& j) { return j.texte.size() <= 4 ? j.texte.toInt() : -1; };
        // The year's token: only a year written with one or two digits is windowed.
        const Jeton* jetonAnnee = nullptr;
        auto lisAnnee = [&](const Jeton& j) {
            annee = valeur(j);
            jetonAnnee = &j;
        };
        int nommes = 0;
        for (const Jeton& j : jetons)
            nommes += j.nombre ? 0 : 1;
        if (nommes > 1) return false;

        if (nommes == 1) {
            // "1 mars 2008", "mars 2008", "1 mars"
            qsizetype iMois = 0;
            while (jetons[iMois].nombre)
                ++iMois;
            mois = moisNomme(jetons[iMois].texte);
            if (mois == 0) return false;
            if (jetons.size() == 3) {
                if (iMois != 1) return false;
                jour = valeur(jetons[0]);
                lisAnnee(jetons[2]);
            } else if (iMois == 0) {
                jour = 1;
                lisAnnee(jetons[1]);
            } else {
                jour = valeur(jetons[0]);
            }
        } else if (jetons.size() == 3) {
            if (jetons[0].texte.size() >= 3) {
                lisAnnee(jetons[0]);
                mois = valeur(jetons[1]);
                jour = valeur(jetons[2]);
            } else {
                jour = valeur(jetons[0]);
                mois = valeur(jetons[1]);
                lisAnnee(jetons[2]);
                if (jetons[2].texte.size() > 4) return false;
            }
        } else if (jetons[1].texte.size() >= 3) {
            // "03/2008": a month of a year.
            jour = 1;
            mois = valeur(jetons[0]);
            lisAnnee(jetons[1]);
        } else {
            jour = valeur(jetons[0]);
            mois = valeur(jetons[1]);
        }
        if (jetonAnnee) {
            if (annee < 0) return false;
            if (jetonAnnee->texte.size() <= 2) annee = anneeFenetre(annee);
        } else {
            annee = decompose(Horloge::maintenant()).annee;
        }
        if (annee < 100 || annee > 9999 || mois < 1 || mois > 12 || jour < 1
            || jour > QDate(annee, mois, 1).daysInMonth())
            return false;
        serie = serieDuJour(annee, mois, jour);
        return true;
    }

} // namespace

int anneeFenetre(int annee)
{
    if (annee < 0 || annee > 99) return annee;
    const int siecle = anneePivot - anneePivot % 100;
    return siecle + annee + (annee < anneePivot % 100 ? 100 : 0);
}

PartiesDate decompose(DateVB d)
{
    const long long secondes = secondesLineaires(d.serie);
    const long long jour = divisionBasse(secondes, 86400);
    const long long dansJour = secondes - jour * 86400;
    const QDate q = origine().addDays(jour);
    PartiesDate p;
    p.annee = q.year();
    p.mois = q.month();
    p.jour = q.day();
    p.heure = static_cast<int>(dansJour / 3600);
    p.minute = static_cast<int>(dansJour / 60 % 60);
    p.seconde = static_cast<int>(dansJour % 60);
    return p;
}

double instantLineaire(DateVB d)
{
    return versLineaire(d.serie);
}

DateVB depuisInstantLineaire(double instant)
{
    return DateVB(depuisLineaire(instant));
}

DateVB verifiePlage(double serie)
{
    if (!(serie > serieMin && serie < serieMax)) leveErreur(ErrDepassement);
    return DateVB(serie);
}

DateVB DateSerial(int annee, int mois, int jour)
{
    const long long total = static_cast<long long>(anneeFenetre(annee)) * 12 + (mois - 1);
    const long long a = divisionBasse(total, 12);
    const int m = static_cast<int>(total - a * 12) + 1;
    if (a < 100 || a > 9999) leveErreur(ErrAppelIncorrect);
    return verifiePlage(serieDuJour(static_cast<int>(a), m, 1) + (jour - 1));
}

DateVB TimeSerial(int heure, int minute, int seconde)
{
    const long long total
        = static_cast<long long>(heure) * 3600 + static_cast<long long>(minute) * 60 + seconde;
    return verifiePlage(depuisLineaire(total / 86400.0));
}

DateVB DateValue(const Variant& v)
{
    const double serie = serieDe(v);
    return DateVB(std::trunc(serie));
}

DateVB TimeValue(const Variant& v)
{
    const double serie = serieDe(v);
    return DateVB(std::fabs(serie - std::trunc(serie)));
}

int Year(const Variant& d)
{
    return decompose(CDate(d)).annee;
}
int Month(const Variant& d)
{
    return decompose(CDate(d)).mois;
}
int Day(const Variant& d)
{
    return decompose(CDate(d)).jour;
}
int Hour(const Variant& d)
{
    return decompose(CDate(d)).heure;
}
int Minute(const Variant& d)
{
    return decompose(CDate(d)).minute;
}
int Second(const Variant& d)
{
    return decompose(CDate(d)).seconde;
}

int Weekday(const Variant& d, int premierJour)
{
    return jourSemaine(jourDe(serieDe(d)), premierJourEffectif(premierJour));
}

DateVB DateAdd(const QString& code, double nombre, const Variant& d)
{
    const Intervalle i = intervalle(code);
    const double serie = serieDe(d);
    // The number is rounded to a Long, as VB does: one past a Long's range overflows.
    const double arrondi = std::nearbyint(nombre);
    if (!(arrondi >= -2147483648.0 && arrondi <= 2147483647.0)) leveErreur(ErrDepassement);
    const long long n = static_cast<long long>(arrondi);
    switch (i) {
    case Intervalle::Annee:
        return ajouteMois(serie, n * 12);
    case Intervalle::Trimestre:
        return ajouteMois(serie, n * 3);
    case Intervalle::Mois:
        return ajouteMois(serie, n);
    case Intervalle::JourAnnee:
    case Intervalle::Jour:
    case Intervalle::JourSemaine:
        return verifiePlage(depuisLineaire(versLineaire(serie) + n));
    case Intervalle::Semaine:
        return verifiePlage(depuisLineaire(versLineaire(serie) + 7 * n));
    case Intervalle::Heure:
    case Intervalle::Minute:
    case Intervalle::Seconde: {
        const long long unite = i == Intervalle::Heure ? 3600 : i == Intervalle::Minute ? 60 : 1;
        const long long secondes = secondesLineaires(serie) + n * unite;
        return verifiePlage(depuisLineaire(secondes / 86400.0));
    }
    }
    return DateVB(serie);
}

long long DateDiff(
    const QString& code, const Variant& d1, const Variant& d2, int premierJour, int premiereSemaine)
{
    const Intervalle i = intervalle(code);
    const double s1 = serieDe(d1), s2 = serieDe(d2);
    const PartiesDate p1 = decompose(DateVB(s1)), p2 = decompose(DateVB(s2));
    switch (i) {
    case Intervalle::Annee:
        return p2.annee - p1.annee;
    case Intervalle::Trimestre:
        return (p2.annee * 4LL + (p2.mois - 1) / 3) - (p1.annee * 4LL + (p1.mois - 1) / 3);
    case Intervalle::Mois:
        return (p2.annee * 12LL + p2.mois) - (p1.annee * 12LL + p1.mois);
    case Intervalle::JourAnnee:
    case Intervalle::Jour:
        return jourDe(s2) - jourDe(s1);
    case Intervalle::JourSemaine:
        return (jourDe(s2) - jourDe(s1)) / 7;
    case Intervalle::Semaine: {
        (void)premiereSemaine;
        const int pj = premierJourEffectif(premierJour);
        const long long j1 = jourDe(s1), j2 = jourDe(s2);
        const long long debut1 = j1 - (jourSemaine(j1, pj) - 1);
        const long long debut2 = j2 - (jourSemaine(j2, pj) - 1);
        return (debut2 - debut1) / 7;
    }
    case Intervalle::Heure:
        return divisionBasse(secondesLineaires(s2), 3600) - divisionBasse(secondesLineaires(s1), 3600);
    case Intervalle::Minute:
        return divisionBasse(secondesLineaires(s2), 60) - divisionBasse(secondesLineaires(s1), 60);
    case Intervalle::Seconde:
        return secondesLineaires(s2) - secondesLineaires(s1);
    }
    return 0;
}

int DatePart(const QString& code, const Variant& d, int premierJour, int premiereSemaine)
{
    const Intervalle i = intervalle(code);
    const double serie = serieDe(d);
    const PartiesDate p = decompose(DateVB(serie));
    switch (i) {
    case Intervalle::Annee:
        return p.annee;
    case Intervalle::Trimestre:
        return (p.mois - 1) / 3 + 1;
    case Intervalle::Mois:
        return p.mois;
    case Intervalle::JourAnnee:
        return static_cast<int>(jourDe(serie) - static_cast<long long>(serieDuJour(p.annee, 1, 1))) + 1;
    case Intervalle::Jour:
        return p.jour;
    case Intervalle::JourSemaine:
        return jourSemaine(jourDe(serie), premierJourEffectif(premierJour));
    case Intervalle::Semaine:
        return semaineDeLAnnee(serie, premierJourEffectif(premierJour), premiereSemaine);
    case Intervalle::Heure:
        return p.heure;
    case Intervalle::Minute:
        return p.minute;
    case Intervalle::Seconde:
        return p.seconde;
    }
    return 0;
}

QString MonthName(int mois, bool abrege)
{
    if (mois < 1 || mois > 12) leveErreur(ErrAppelIncorrect);
    return abrege ? moisCourts()[mois - 1] : moisLongs()[mois - 1];
}

QString WeekdayName(int jour, bool abrege, int premierJour)
{
    if (jour < 1 || jour > 7) leveErreur(ErrAppelIncorrect);
    const int dimancheUn = (jour - 1 + premierJourEffectif(premierJour) - 1) % 7;
    return abrege ? joursCourts()[dimancheUn] : joursLongs()[dimancheUn];
}

bool IsDate(const Variant& v)
{
    if (v.kind() == Kind::Date) return true;
    if (v.kind() != Kind::String) return false;
    DateVB d;
    return lisDate(v.texteBrut(), d);
}

bool lisDate(QStringView texte, DateVB& resultat)
{
    QStringView t = texte.trimmed();
    if (t.isEmpty()) return false;
    double heure = 0;
    bool avecHeure = false;
    const qsizetype deuxPoints = t.indexOf(u':');
    if (deuxPoints >= 0) {
        // The time is the last word: "01/03/2008 14:30", or the whole text.
        qsizetype debut = deuxPoints;
        while (debut > 0 && t[debut - 1] != u' ')
            --debut;
        if (!lisHeure(t.sliced(debut), heure)) return false;
        avecHeure = true;
        t = t.first(debut).trimmed();
        if (t.isEmpty()) {
            resultat = DateVB(heure);
            return true;
        }
    }
    double jour = 0;
    if (!lisJour(t, jour)) return false;
    resultat = DateVB(avecHeure ? (jour >= 0 ? jour + heure : jour - heure) : jour);
    return true;
}

QDate versQDate(DateVB d)
{
    const PartiesDate p = decompose(d);
    return QDate(p.annee, p.mois, p.jour);
}

QDateTime versQDateTime(DateVB d)
{
    const double lineaire = versLineaire(d.serie);
    const long long ms = std::llround(lineaire * 86400000.0);
    const long long jour = divisionBasse(ms, 86400000LL);
    return QDateTime(
        origine().addDays(jour), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms - jour * 86400000LL)));
}

DateVB depuisQDate(const QDate& d)
{
    if (!d.isValid()) leveErreur(ErrTypeIncompatible);
    return verifiePlage(static_cast<double>(origine().daysTo(d)));
}

DateVB depuisQDateTime(const QDateTime& d)
{
    if (!d.isValid()) leveErreur(ErrTypeIncompatible);
    const double jour = static_cast<double>(origine().daysTo(d.date()));
    const double fraction = d.time().msecsSinceStartOfDay() / 86400000.0;
    return verifiePlage(jour >= 0 ? jour + fraction : jour - fraction);
}

} // namespace vb
