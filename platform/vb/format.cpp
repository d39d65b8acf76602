#include "platform/vb/format.h"

#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/nombresecrits.h"
#include "platform/vb/numeroserreur.h"

#include <QList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <optional>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

namespace vb {

namespace {

    double reelDeSingle(float f)
    {
        char tampon[32];
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, f).ptr;
        double d = f;
        std::from_chars(tampon, fin, d);
        return d;
    }

    // ---- sections and the kind of a format ----

    QStringList sections(const QString& format)
    {
        QStringList resultat;
        QString courante;
        bool guillemets = false;
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format[i];
            if (c == u'"') {
                guillemets = !guillemets;
            } else if (c == u'\\' && !guillemets && i + 1 < format.size()) {
                courante += c;
                courante += format[++i];
                continue;
            } else if (c == u';' && !guillemets) {
                resultat.append(courante);
                courante.clear();
                continue;
            }
            courante += c;
        }
        resultat.append(courante);
        return resultat;
    }

    // Calls f on each character of the format that is not quoted or escaped.
    template <typename F> void horsLitteraux(const QString& format, F&& f)
    {
        bool guillemets = false;
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format[i];
            if (c == u'"')
                guillemets = !guillemets;
            else if (guillemets)
                continue;
            else if (c == u'\\')
                ++i;
            else
                f(format, i);
        }
    }

    bool estFormatDate(const QString& format)
    {
        bool date = false;
        horsLitteraux(format, [&](const QString& f, qsizetype i) {
            const QChar c = f[i].toLower();
            if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's' || c == u'w'
                || c == u'q' || c == u'c' || c == u't')
                date = true;
            else if (c == u'a'
                && (QStringView(f).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0
                    || QStringView(f).mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0
                    || QStringView(f).mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0))
                date = true;
        });
        return date;
    }

    bool estFormatTexte(const QString& format)
    {
        bool texte = false, chiffres = false;
        horsLitteraux(format, [&](const QString& f, qsizetype i) {
            const QChar c = f[i];
            if (c == u'@' || c == u'&' || c == u'<' || c == u'>' || c == u'!')
                texte = true;
            else if (c == u'0' || c == u'#')
                chiffres = true;
        });
        return texte && !chiffres;
    }

    // ---- numbers ----

    struct Element
    {
        enum Type { Litteral, Chiffre, Point, Exposant, Virgule } type = Litteral;
        QString texte; // literal text, or the sign character of an exponent
        bool zero = false; // "0" rather than "#"
        int partie = 0; // 0 integer part, 1 decimals, 2 exponent
    };

    struct SectionNombre
    {
        QList<Element> elements;
        bool milliers = false;
        int divisionsMille = 0;
        bool pourcent = false;
        bool exposant = false;
        int chiffres[3] = { 0, 0, 0 };
    };

    SectionNombre analyseNombre(const QString& section)
    {
        SectionNombre s;
        int partie = 0;
        auto litteral = [&](QString t) {
            if (!s.elements.isEmpty() && s.elements.last().type == Element::Litteral)
                s.elements.last().texte += t;
            else
                s.elements.append(Element { Element::Litteral, std::move(t), false, partie });
        };
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (c == u'"') {
                const qsizetype fin = section.indexOf(u'"', i + 1);
                const qsizetype finReelle = fin < 0 ? section.size() : fin;
                litteral(section.mid(i + 1, finReelle - i - 1));
                i = finReelle;
            } else if (c == u'\\') {
                if (i + 1 < section.size()) litteral(QString(section[++i]));
            } else if (c == u'0' || c == u'#') {
                s.elements.append(Element { Element::Chiffre, {}, c == u'0', partie });
                ++s.chiffres[partie];
            } else if (c == u'.' && partie == 0) {
                s.elements.append(Element { Element::Point, {}, false, 0 });
                partie = 1;
            } else if (c == u',' && partie == 0) {
                s.elements.append(Element { Element::Virgule, {}, false, 0 });
            } else if (c == u'%') {
                s.pourcent = true;
                litteral(QStringLiteral("%"));
            } else if ((c == u'E' || c == u'e') && partie < 2 && i + 1 < section.size()
                && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
                s.elements.append(Element { Element::Exposant, QString(section[i + 1]), false, 2 });
                s.exposant = true;
                partie = 2;
                ++i;
            } else {
                litteral(QString(c));
            }
        }
        // A comma between digit placeholders groups thousands; commas after the last
        // digit of the integer part each divide by a thousand.
        QList<Element> elements;
        int chiffresVus = 0;
        for (const Element& e : std::as_const(s.elements)) {
            if (e.type == Element::Chiffre && e.partie == 0) ++chiffresVus;
            if (e.type != Element::Virgule) {
                elements.append(e);
                continue;
            }
            if (chiffresVus == 0) continue;
            if (chiffresVus < s.chiffres[0])
                s.milliers = true;
            else
                ++s.divisionsMille;
        }
        s.elements = elements;
        return s;
    }

    // The decimal digits of |x| rounded half away from zero to `decimales` places, read
    // from its 15 significant digits as VB does: 2.675 is taken as written.
    void chiffresArrondis(double x, int decimales, QString& entier, QString& fraction)
    {
        if (!std::isfinite(x)) leveErreur(ErrDepassement);
        x = std::fabs(x);
        // Worked in bytes: the digits are ASCII, and a report formats many amounts.
        std::string ent, frac;
        if (x != 0) {
            char tampon[40];
            const auto r
                = std::to_chars(tampon, tampon + sizeof tampon, x, std::chars_format::scientific, 14);
            const std::string_view s(tampon, r.ptr - tampon);
            const auto e = s.find('e');
            std::string chiffres;
            chiffres.reserve(e);
            chiffres += s[0];
            chiffres.append(s.substr(2, e - 2));
            int exposant = 0;
            std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exposant);
            const int point = exposant + 1; // digits before the decimal point
            const auto taille = static_cast<int>(chiffres.size());
            if (point <= 0) {
                frac.assign(static_cast<size_t>(-point), '0');
                frac += chiffres;
            } else if (point >= taille) {
                ent = chiffres;
                ent.append(static_cast<size_t>(point - taille), '0');
            } else {
                ent = chiffres.substr(0, static_cast<size_t>(point));
                frac = chiffres.substr(static_cast<size_t>(point));
            }
        }
        const auto dec = static_cast<size_t>(std::max(decimales, 0));
        if (frac.size() > dec) {
            const bool monte = frac[dec] >= '5';
            frac.resize(dec);
            if (monte) {
                std::string tout = ent + frac;
                qsizetype i = static_cast<qsizetype>(tout.size()) - 1;
                for (; i >= 0; --i) {
                    if (tout[static_cast<size_t>(i)] == '9') {
                        tout[static_cast<size_t>(i)] = '0';
                    } else {
                        ++tout[static_cast<size_t>(i)];
                        break;
                    }
                }
                if (i < 0) tout.insert(tout.begin(), '1');
                ent = tout.substr(0, tout.size() - dec);
                frac = tout.substr(tout.size() - dec);
            }
        }
        if (frac.size() < dec) frac.append(dec - frac.size(), '0');
        const size_t premier = ent.find_first_not_of('0');
        entier = premier == std::string::npos ? QString() : QString::fromLatin1(ent.data() + premier, static_cast<qsizetype>(ent.size() - premier));
        fraction = QString::fromLatin1(frac.data(), static_cast<qsizetype>(frac.size()));
    }

    // Fills the placeholders of one part (integer or exponent) with the digits, right-aligned;
    // digits beyond the placeholders go to the first one; "0" forces a digit from the leftmost
    // "0" onwards. Each place is a slice of the digits, "0" or nothing.
    using Places = QVarLengthArray<QStringView, 24>;

    Places repartis(const SectionNombre& s, int partie, const QString& chiffres)
    {
        static constexpr char16_t zero[] = u"0";
        const int n = s.chiffres[partie];
        Places parPlace(n, QStringView()); // a view is a primitive: the array would not clear it
        int premierZero = n;
        int k = 0;
        for (const Element& e : s.elements) {
            if (e.type == Element::Chiffre && e.partie == partie) {
                if (e.zero && premierZero == n) premierZero = k;
                ++k;
            }
        }
        const qsizetype longueur = chiffres.size();
        for (int place = 0; place < n; ++place) {
            const int depuisDroite = n - 1 - place;
            if (depuisDroite < longueur)
                parPlace[place] = QStringView(chiffres).mid(longueur - 1 - depuisDroite, 1);
            else if (place >= premierZero)
                parPlace[place] = QStringView(zero, 1);
        }
        // The surplus digits and the first place's own digit follow each other in the digits.
        if (n > 0 && longueur > n) parPlace[0] = QStringView(chiffres).left(longueur - n + 1);
        return parPlace;
    }

    QString formateSectionNombre(const SectionNombre& s, double x, bool& chiffreSignificatif)
    {
        const Convention& c = convention();
        x = std::fabs(x);
        if (s.pourcent) x *= 100;
        for (int i = 0; i < s.divisionsMille; ++i)
            x /= 1000;
        // 1E+308 as a percentage: VB's overflow, never an infinite exponent.
        if (!std::isfinite(x)) leveErreur(ErrDepassement);

        QString entier, fraction, exposantTexte;
        bool exposantNegatif = false;
        if (s.exposant) {
            const int k = std::max(s.chiffres[0], 1);
            int e = 0;
            if (x != 0) {
                e = static_cast<int>(std::floor(std::log10(x))) - (k - 1);
                chiffresArrondis(x / std::pow(10.0, e), s.chiffres[1], entier, fraction);
                if (entier.size() > k) {
                    ++e;
                    chiffresArrondis(x / std::pow(10.0, e), s.chiffres[1], entier, fraction);
                }
            }
            exposantNegatif = e < 0;
            exposantTexte = QString::number(std::abs(e));
            if (exposantTexte == u"0") exposantTexte.clear();
        } else {
            chiffresArrondis(x, s.chiffres[1], entier, fraction);
        }
        if (s.exposant && x == 0) chiffresArrondis(0, s.chiffres[1], entier, fraction);
        chiffreSignificatif = !entier.isEmpty()
            || std::any_of(fraction.cbegin(), fraction.cend(), [](QChar ch) { return ch != u'0'; });

        const Places placesEntier = repartis(s, 0, entier);
        const Places placesExposant = repartis(s, 2, exposantTexte);
        qsizetype totalEntier = 0;
        for (const QStringView p : placesEntier)
            totalEntier += p.size();
        // A format with decimals but no integer placeholder still shows the integer digits,
        // before the point; one with no placeholder at all is only its literals.
        const bool entierSansPlace
            = s.chiffres[0] == 0 && !entier.isEmpty() && s.chiffres[1] + s.chiffres[2] > 0;

        int derniereDecimale = -1;
        {
            int j = 0;
            for (const Element& e : s.elements) {
                if (e.type == Element::Chiffre && e.partie == 1) {
                    if (e.zero || fraction[j] != u'0') derniereDecimale = j;
                    ++j;
                }
            }
        }

        QString resultat;
        resultat.reserve(totalEntier + totalEntier / 3 + fraction.size() + exposantTexte.size() + 8);
        int placeEntier = 0, placeDecimale = 0, placeExposant = 0;
        qsizetype emis = 0;
        for (const Element& e : s.elements) {
            switch (e.type) {
            case Element::Litteral:
                resultat += e.texte;
                break;
            case Element::Virgule:
                break;
            case Element::Point:
                if (entierSansPlace) resultat += entier;
                resultat += c.decimal;
                break;
            case Element::Exposant:
                resultat += u'E';
                if (exposantNegatif)
                    resultat += u'-';
                else if (e.texte == u"+")
                    resultat += u'+';
                break;
            case Element::Chiffre:
                if (e.partie == 0) {
                    for (QChar ch : placesEntier[placeEntier]) {
                        resultat += ch;
                        ++emis;
                        const qsizetype restants = totalEntier - emis;
                        if (s.milliers && restants > 0 && restants % 3 == 0) resultat += c.milliers;
                    }
                    ++placeEntier;
                } else if (e.partie == 1) {
                    if (placeDecimale <= derniereDecimale) resultat += fraction[placeDecimale];
                    ++placeDecimale;
                } else {
                    resultat += placesExposant[placeExposant++];
                }
                break;
            }
        }
        return resultat;
    }

    QString litterauxSeuls(const QString& section)
    {
        QString r;
        for (const Element& e : analyseNombre(section).elements) {
            if (e.type == Element::Litteral) r += e.texte;
        }
        return r;
    }

    // What a format says, worked out once: a report prints thousands of values through the
    // same few formats. The last formats seen are kept, per thread, with their number sections
    // analysed when first needed.
    struct FormatAnalyse
    {
        QString format;
        QStringList secs;
        bool texte = false;
        bool date = false;
        std::array<std::optional<SectionNombre>, 3> nombres; // positive, negative, zero
        NombresEcrits ecrits; // the last numbers written through it
        // The last date written through it (a report writes the date of many lines in a row),
        // with what its text depends on besides the date.
        struct DateEcrite
        {
            double serie = 0;
            int premierJour = 0, premiereSemaine = 0;
            Convention convention;
            QString texte;
        };
        std::optional<DateEcrite> derniereDate;

        const SectionNombre& nombre(qsizetype i)
        {
            auto& n = nombres[static_cast<size_t>(i)];
            if (!n) n = analyseNombre(secs[i]);
            return *n;
        }
    };

    FormatAnalyse& analyse(const QString& format)
    {
        constexpr size_t Places = 8;
        thread_local std::array<FormatAnalyse, Places> cache;
        thread_local std::array<bool, Places> rempli {};
        thread_local size_t prochaine = 0;
        for (size_t i = 0; i < Places; ++i) {
            if (rempli[i] && cache[i].format == format) return cache[i];
        }
        FormatAnalyse& a = cache[prochaine];
        rempli[prochaine] = true;
        prochaine = (prochaine + 1) % Places;
        a.format = format;
        a.secs = sections(format);
        a.texte = estFormatTexte(format);
        a.date = estFormatDate(format);
        a.nombres = {};
        a.ecrits.vide();
        a.derniereDate.reset();
        return a;
    }

    QString formateNombreNeuf(double x, FormatAnalyse& a);

    QString formateNombre(double x, FormatAnalyse& a)
    {
        // No VB number is infinite or NaN; one that comes from outside is VB's overflow.
        if (!std::isfinite(x)) leveErreur(ErrDepassement);
        if (const QString* ecrit = a.ecrits.cherche(x)) return *ecrit;
        const QString texte = formateNombreNeuf(x, a);
        a.ecrits.garde(x, texte);
        return texte;
    }

    QString formateNombreNeuf(double x, FormatAnalyse& a)
    {
        const QStringList& secs = a.secs;
        int choix = 0;
        bool signe = false;
        if (x < 0) {
            if (secs.size() >= 2 && !secs[1].isEmpty())
                choix = 1;
            else
                signe = true;
        } else if (x == 0 && secs.size() >= 3 && !secs[2].isEmpty()) {
            choix = 2;
        }
        bool significatif = false;
        const QString texte = formateSectionNombre(a.nombre(choix), x, significatif);
        // No "-0,00": a negative amount that rounds to nothing shows as nothing.
        return signe && significatif ? u'-' + texte : texte;
    }

    // ---- dates ----

    QString deuxChiffres(int n)
    {
        if (n >= 0 && n < 100) {
            const QChar chiffres[2] = { QChar(u'0' + n / 10), QChar(u'0' + n % 10) };
            return QString(chiffres, 2);
        }
        return QString::number(n).rightJustified(2, u'0');
    }

    qsizetype longueurSuite(const QString& f, qsizetype i)
    {
        const QChar c = f[i].toLower();
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        return n;
    }

    QString formateDate(double serie, const QString& format, int premierJour, int premiereSemaine);

    QString dateGenerale(double serie)
    {
        const Convention& c = convention();
        const double jour = std::trunc(serie);
        if (serie == jour) return formateDate(serie, c.dateCourte, vbSunday, vbFirstJan1);
        if (jour == 0) return formateDate(serie, c.heureLongue, vbSunday, vbFirstJan1);
        return formateDate(serie, c.dateCourte + u' ' + c.heureLongue, vbSunday, vbFirstJan1);
    }

    QString formateDate(double serie, const QString& format, int premierJour, int premiereSemaine)
    {
        const DateVB d(serie);
        const PartiesDate p = decompose(d);
        const bool douzeHeures = [&] {
            bool ampm = false;
            horsLitteraux(format, [&](const QString& f, qsizetype i) {
                if (QStringView(f).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0
                    || QStringView(f).mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0
                    || QStringView(f).mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0)
                    ampm = true;
            });
            return ampm;
        }();
        const int heure = douzeHeures ? (p.heure % 12 == 0 ? 12 : p.heure % 12) : p.heure;

        QString r;
        bool apresHeure = false;
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format[i];
            const QChar m = c.toLower();
            if (c == u'"') {
                const qsizetype fin = format.indexOf(u'"', i + 1);
                const qsizetype finReelle = fin < 0 ? format.size() : fin;
                r += format.mid(i + 1, finReelle - i - 1);
                i = finReelle;
                continue;
            }
            if (c == u'\\') {
                if (i + 1 < format.size()) r += format[++i];
                continue;
            }
            const qsizetype n = longueurSuite(format, i);
            if (m == u'd') {
                if (n == 1)
                    r += QString::number(p.jour);
                else if (n == 2)
                    r += deuxChiffres(p.jour);
                else if (n == 3)
                    r += WeekdayName(Weekday(Variant(d)), true, vbSunday);
                else if (n == 4)
                    r += WeekdayName(Weekday(Variant(d)), false, vbSunday);
                else if (n == 5)
                    r += formateDate(
                        std::trunc(serie), convention().dateCourte, premierJour, premiereSemaine);
                else
                    r += formateDate(
                        std::trunc(serie), QStringLiteral("dddd d mmmm yyyy"), premierJour, premiereSemaine);
                i += n - 1;
                apresHeure = false;
            } else if (m == u'm') {
                if (n <= 2 && apresHeure) {
                    r += n == 1 ? QString::number(p.minute) : deuxChiffres(p.minute);
                } else if (n == 1) {
                    r += QString::number(p.mois);
                } else if (n == 2) {
                    r += deuxChiffres(p.mois);
                } else {
                    r += MonthName(p.mois, n == 3);
                }
                i += n - 1;
                apresHeure = false;
            } else if (m == u'y') {
                if (n == 1)
                    r += QString::number(DatePart(QStringLiteral("y"), Variant(d)));
                else if (n < 4)
                    r += deuxChiffres(p.annee % 100);
                else
                    r += QString::number(p.annee).rightJustified(4, u'0');
                i += n - 1;
                apresHeure = false;
            } else if (m == u'h') {
                r += n == 1 ? QString::number(heure) : deuxChiffres(heure);
                i += n - 1;
                apresHeure = true;
            } else if (m == u'n') {
                r += n == 1 ? QString::number(p.minute) : deuxChiffres(p.minute);
                i += n - 1;
                apresHeure = false;
            } else if (m == u's') {
                r += n == 1 ? QString::number(p.seconde) : deuxChiffres(p.seconde);
                i += n - 1;
                apresHeure = false;
            } else if (m == u'w') {
                if (n == 1)
                    r += QString::number(Weekday(Variant(d), premierJour));
                else
                    r += QString::number(
                        DatePart(QStringLiteral("ww"), Variant(d), premierJour, premiereSemaine));
                i += std::min<qsizetype>(n, 2) - 1;
                apresHeure = false;
            } else if (m == u'q') {
                r += QString::number((p.mois - 1) / 3 + 1);
                apresHeure = false;
            } else if (m == u'c') {
                r += dateGenerale(serie);
                apresHeure = false;
            } else if (m == u't' && n >= 5) {
                r += formateDate(serie, convention().heureLongue, premierJour, premiereSemaine);
                i += n - 1;
                apresHeure = false;
            } else if (m == u'a' && QStringView(format).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
                const bool majuscule = format[i].isUpper();
                const QString t = p.heure < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                r += majuscule ? t : t.toLower();
                i += 4;
            } else if (m == u'a' && QStringView(format).mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
                const QString t = p.heure < 12 ? QStringLiteral("A") : QStringLiteral("P");
                r += format[i].isUpper() ? t : t.toLower();
                i += 2;
            } else if (m == u'a' && QStringView(format).mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
                r += p.heure < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                i += 3;
            } else if (c == u'/') {
                r += u'/';
            } else if (c == u':') {
                r += u':';
            } else {
                r += c;
            }
        }
        return r;
    }

    // ---- text ----

    QString formateTexte(const QString& valeur, const QString& section)
    {
        struct Place
        {
            bool arobase;
        };
        QList<std::variant<QString, Place>> elements;
        bool majuscules = false, minuscules = false, gaucheADroite = false;
        int places = 0;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (c == u'"') {
                const qsizetype fin = section.indexOf(u'"', i + 1);
                const qsizetype finReelle = fin < 0 ? section.size() : fin;
                elements.append(section.mid(i + 1, finReelle - i - 1));
                i = finReelle;
            } else if (c == u'\\') {
                if (i + 1 < section.size()) elements.append(QString(section[++i]));
            } else if (c == u'@' || c == u'&') {
                elements.append(Place { c == u'@' });
                ++places;
            } else if (c == u'<') {
                minuscules = true;
                majuscules = false;
            } else if (c == u'>') {
                majuscules = true;
                minuscules = false;
            } else if (c == u'!') {
                gaucheADroite = true;
            } else {
                elements.append(QString(c));
            }
        }
        QString texte = majuscules ? valeur.toUpper() : minuscules ? valeur.toLower() : valeur;
        if (places == 0) {
            // Only literals: they come before the text (an empty-text section is just them).
            QString r;
            for (const auto& e : elements)
                r += std::get<QString>(e);
            return r + texte;
        }
        // Characters fill the placeholders from the right (from the left with "!"); the
        // surplus goes before the first (after the last) placeholder.
        const qsizetype surplus = std::max<qsizetype>(0, texte.size() - places);
        const qsizetype manque = places - (texte.size() - surplus);
        QString r;
        int place = 0;
        qsizetype lu = 0;
        for (const auto& e : elements) {
            if (const QString* litteral = std::get_if<QString>(&e)) {
                r += *litteral;
                continue;
            }
            const bool arobase = std::get<Place>(e).arobase;
            if (gaucheADroite) {
                if (lu < texte.size() && place < places)
                    r += texte[lu++];
                else if (arobase)
                    r += u' ';
                if (place == places - 1 && lu < texte.size()) {
                    r += texte.mid(lu);
                    lu = texte.size();
                }
            } else {
                if (place == 0 && surplus > 0) {
                    r += texte.left(surplus);
                    lu = surplus;
                }
                if (place < manque) {
                    if (arobase) r += u' ';
                } else {
                    r += texte[lu++];
                }
            }
            ++place;
        }
        return r;
    }

    // ---- named formats ----

    // A named format: the format it stands for, or the two words of a Boolean one.
    struct FormatNomme
    {
        enum Genre { Aucun, Format, Booleen } genre = Aucun;
        QString format; // empty for "General Number": CStr's writing
        QString vrai, faux;
    };

    FormatNomme formatNomme(const QString& nom)
    {
        // Every name is words: a format with a placeholder or a sign is not one.
        for (const QChar ch : nom) {
            if (!ch.isLetter() && ch != u' ' && ch != u'/') return {};
        }
        // Nor is a word no name starts as (a date's "dd/mm/yy").
        const QStringView mot = QStringView(nom).trimmed();
        if (mot.isEmpty() || !QStringView(u"gcfsplmyto").contains(mot.front().toLower())) return {};
        const QString n = mot.toString().toLower();
        const Convention& c = convention();
        auto format = [](QString f) { return FormatNomme { FormatNomme::Format, std::move(f), {}, {} }; };
        auto booleen = [](QString v, QString f) {
            return FormatNomme { FormatNomme::Booleen, {}, std::move(v), std::move(f) };
        };
        if (n == u"general number") return format({});
        if (n == u"currency") {
            const QString s = u" \"" + c.symboleMonetaire + u'"';
            return format(u"#,##0.00" + s + u";-#,##0.00" + s);
        }
        if (n == u"fixed") return format(QStringLiteral("0.00"));
        if (n == u"standard") return format(QStringLiteral("#,##0.00"));
        if (n == u"percent") return format(QStringLiteral("0.00%"));
        if (n == u"scientific") return format(QStringLiteral("0.00E+00"));
        if (n == u"general date") return format(QStringLiteral("c"));
        if (n == u"long date") return format(QStringLiteral("dddd d mmmm yyyy"));
        if (n == u"medium date") return format(QStringLiteral("dd-mmm-yy"));
        if (n == u"short date") return format(c.dateCourte);
        if (n == u"long time") return format(c.heureLongue);
        if (n == u"medium time" || n == u"short time") return format(QStringLiteral("hh:nn"));
        if (n == u"yes/no") return booleen(QStringLiteral("Oui"), QStringLiteral("Non"));
        if (n == u"true/false") return booleen(c.vrai, c.faux);
        if (n == u"on/off") return booleen(QStringLiteral("Actif"), QStringLiteral("Inactif"));
        return {};
    }

    bool memeConvention(const Convention& a, const Convention& b)
    {
        return a.decimal == b.decimal && a.milliers == b.milliers && a.dateCourte == b.dateCourte
            && a.heureLongue == b.heureLongue && a.vrai == b.vrai && a.faux == b.faux
            && a.symboleMonetaire == b.symboleMonetaire && a.premierJourSemaine == b.premierJourSemaine
            && a.premiereSemaineAnnee == b.premiereSemaineAnnee;
    }

    QString formateDateValeur(double serie, FormatAnalyse& a, int premierJour, int premiereSemaine)
    {
        verifiePlage(serie);
        const Convention& c = convention();
        if (const auto& d = a.derniereDate; d && d->serie == serie && d->premierJour == premierJour
            && d->premiereSemaine == premiereSemaine && memeConvention(d->convention, c))
            return d->texte;
        QString texte = formateDate(serie, a.secs[0], premierJour, premiereSemaine);
        a.derniereDate = FormatAnalyse::DateEcrite { serie, premierJour, premiereSemaine, c, texte };
        return texte;
    }

} // namespace

QString Format(const Variant& v, const QString& formatDemande, int premierJour, int premiereSemaine)
{
    if (v.isEmpty()) return {};
    QString format = formatDemande;
    if (!format.isEmpty()) {
        const FormatNomme nomme = formatNomme(format);
        if (nomme.genre == FormatNomme::Booleen) {
            if (v.isNull()) return {};
            if (v.isString() && !IsNumeric(v)) return v.texteBrut();
            return CDbl(v) != 0 ? nomme.vrai : nomme.faux;
        }
        if (nomme.genre == FormatNomme::Format) format = nomme.format;
    }

    FormatAnalyse& a = analyse(format);
    const QStringList& secs = a.secs;
    if (v.isNull()) {
        if (format.isEmpty()) return {};
        if (a.texte) return secs.size() >= 2 ? formateTexte(QString(), secs[1]) : QString();
        return secs.size() >= 4 ? litterauxSeuls(secs[3]) : QString();
    }
    if (format.isEmpty()) {
        if ((v.kind() == Kind::Double || v.kind() == Kind::Single) && !std::isfinite(v.reelBrut()))
            leveErreur(ErrDepassement);
        return CStr(v);
    }

    if (a.texte) {
        const QString texte = CStr(v);
        if (texte.isEmpty() && secs.size() >= 2) return formateTexte(texte, secs[1]);
        return formateTexte(texte, secs[0]);
    }
    const bool date = a.date;
    switch (v.kind()) {
    case Kind::Date:
        return date ? formateDateValeur(v.reelBrut(), a, premierJour, premiereSemaine)
                    : formateNombre(v.reelBrut(), a);
    case Kind::String: {
        if (date) {
            DateVB d;
            if (lisDate(v.texteBrut(), d))
                return formateDateValeur(d.serie, a, premierJour, premiereSemaine);
            double x = 0;
            if (lisNombre(v.texteBrut(), x))
                return formateDateValeur(x, a, premierJour, premiereSemaine);
            return v.texteBrut();
        }
        double x = 0;
        if (lisNombre(v.texteBrut(), x)) return formateNombre(x, a);
        return v.texteBrut();
    }
    case Kind::Bytes:
        return CStr(v);
    case Kind::Single:
        // A Single has 7 significant digits: 0.1 is shown as typed, not as its double widening.
        return date ? formateDateValeur(CDbl(v), a, premierJour, premiereSemaine)
                    : formateNombre(reelDeSingle(static_cast<float>(v.reelBrut())), a);
    default:
        return date ? formateDateValeur(CDbl(v), a, premierJour, premiereSemaine)
                    : formateNombre(CDbl(v), a);
    }
}

} // namespace vb
