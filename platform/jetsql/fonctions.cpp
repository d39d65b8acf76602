// The functions, aggregates, collation and Like that translated SQL calls, with VB's
// semantics. An error a function raises reaches SQLite as "vb:<number>:<description>"
// (see erreurDeFonction) so that the data engine raises the same vb::Erreur.

#include "platform/jetsql/fonctions.h"
#include "platform/codepage/codepage.h"
#include "platform/jetsql/collation.h"
#include "platform/jetsql/jetsql.h"
#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace jetsql {

namespace {

    using vb::Variant;

    Variant litArgument(sqlite3_value* v, int typeJet = 0)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return Variant(vb::Null);
        case SQLITE_INTEGER:
            return Variant(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            if (typeJet == TypeDate) return Variant::date(sqlite3_value_double(v));
            return Variant(sqlite3_value_double(v));
        case SQLITE_TEXT:
            return Variant(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
        default:
            return Variant(
                QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
        }
    }

    void rendResultat(sqlite3_context* ctx, const Variant& v)
    {
        switch (v.kind()) {
        case vb::Kind::Empty:
        case vb::Kind::Null:
            sqlite3_result_null(ctx);
            return;
        case vb::Kind::Boolean:
        case vb::Kind::Byte:
        case vb::Kind::Integer:
        case vb::Kind::Long:
            sqlite3_result_int64(ctx, v.entierBrut());
            return;
        case vb::Kind::Currency:
            sqlite3_result_double(ctx, static_cast<double>(v.entierBrut()) / 10000.0);
            return;
        case vb::Kind::Single:
        case vb::Kind::Double:
        case vb::Kind::Date:
            sqlite3_result_double(ctx, v.reelBrut());
            return;
        case vb::Kind::String: {
            const QByteArray u = v.texteBrut().toUtf8();
            sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            return;
        }
        case vb::Kind::Bytes:
            sqlite3_result_blob(
                ctx, v.octetsBrut().constData(), int(v.octetsBrut().size()), SQLITE_TRANSIENT);
            return;
        }
    }

    void rendErreur(sqlite3_context* ctx, int numero, const QString& description)
    {
        const QByteArray m = QStringLiteral("vb:%1:%2").arg(numero).arg(description).toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }

    using Corps = Variant (*)(const std::vector<Variant>& a);

    // Calls a VB function on the row's values; a VB error becomes the SQL error.
    template <Corps F> void appelle(sqlite3_context* ctx, int n, sqlite3_value** argv)
    {
        std::vector<Variant> a;
        a.reserve(n);
        for (int i = 0; i < n; ++i)
            a.push_back(litArgument(argv[i]));
        try {
            rendResultat(ctx, F(a));
        } catch (const vb::Erreur& e) {
            rendErreur(ctx, e.numero(), e.description());
        } catch (const std::bad_alloc&) {
            // Space(2000000000): nothing may leave a call-back of SQLite as an exception.
            rendErreur(ctx, 7, vb::Erreur::descriptionStandard(7));
        }
    }

    // The same, for the functions whose last argument is the Jet type of the first (a date
    // serial arrives as a REAL and must be read as a date).
    template <Corps F> void appelleType(sqlite3_context* ctx, int n, sqlite3_value** argv)
    {
        const int type = sqlite3_value_int(argv[n - 1]);
        std::vector<Variant> a;
        for (int i = 0; i < n - 1; ++i)
            a.push_back(litArgument(argv[i], i == 0 ? type : 0));
        while (!a.empty() && a.size() > 1 && a.back().isNull()
            && sqlite3_value_type(argv[a.size() - 1]) == SQLITE_NULL)
            a.pop_back();
        try {
            rendResultat(ctx, F(a));
        } catch (const vb::Erreur& e) {
            rendErreur(ctx, e.numero(), e.description());
        } catch (const std::bad_alloc&) {
            // Space(2000000000): nothing may leave a call-back of SQLite as an exception.
            rendErreur(ctx, 7, vb::Erreur::descriptionStandard(7));
        }
    }

    bool unNul(const std::vector<Variant>& a)
    {
        for (const Variant& v : a)
            if (v.isNull()) return true;
        return false;
    }

    void verifieArgument(bool ok)
    {
        if (!ok) throw vb::Erreur(vb::ErrAppelIncorrect);
    }

    int entier(const Variant& v)
    {
        return vb::CLng(v);
    }

    // ---- Text

    Variant fLeft(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        const int n = entier(a[1]);
        verifieArgument(n >= 0);
        return vb::CStr(a[0]).left(n);
    }

    Variant fRight(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        const int n = entier(a[1]);
        verifieArgument(n >= 0);
        return vb::CStr(a[0]).right(n);
    }

    Variant fMid(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        const int debut = entier(a[1]);
        verifieArgument(debut >= 1);
        const QString s = vb::CStr(a[0]);
        if (a.size() < 3 || a[2].isNull()) return s.mid(debut - 1);
        const int n = entier(a[2]);
        verifieArgument(n >= 0);
        return s.mid(debut - 1, n);
    }

    Variant fLen(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        return int(vb::CStr(a[0]).size());
    }

    // Len of a plain ASCII text straight from its bytes, one unit each, without making a string
    // of it (the length checks of whole tables call it once a row); anything else the common way.
    void longueur(sqlite3_context* ctx, int n, sqlite3_value** argv)
    {
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            const auto* p = sqlite3_value_text(argv[0]);
            const int octets = sqlite3_value_bytes(argv[0]);
            int i = 0;
            while (i < octets && p[i] < 0x80)
                ++i;
            if (i == octets) {
                sqlite3_result_int(ctx, octets);
                return;
            }
        }
        appelle<fLen>(ctx, n, argv);
    }

    // Jet compares text without regard to case unless told vbBinaryCompare (0).
    Qt::CaseSensitivity casse(const Variant& comparaison)
    {
        return !comparaison.isNull() && vb::CLng(comparaison) == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    }

    Variant fInStr(const std::vector<Variant>& a)
    {
        int debut = 1;
        size_t i = 0;
        if (a.size() >= 3) {
            if (a[0].isNull()) throw vb::Erreur(vb::ErrNullIncorrect);
            debut = entier(a[0]);
            verifieArgument(debut >= 1);
            i = 1;
        }
        if (a[i].isNull() || a[i + 1].isNull()) return Variant(vb::Null);
        const QString s = vb::CStr(a[i]), cherche = vb::CStr(a[i + 1]);
        const Qt::CaseSensitivity cs = a.size() == 4 ? casse(a[3]) : Qt::CaseInsensitive;
        if (debut > s.size()) return 0;
        if (cherche.isEmpty()) return debut;
        return int(s.indexOf(cherche, debut - 1, cs) + 1);
    }

    Variant fInStrRev(const std::vector<Variant>& a)
    {
        if (a[0].isNull() || a[1].isNull()) return Variant(vb::Null);
        const QString s = vb::CStr(a[0]), cherche = vb::CStr(a[1]);
        int debut = a.size() >= 3 ? entier(a[2]) : -1;
        verifieArgument(debut == -1 || debut >= 1);
        const Qt::CaseSensitivity cs = a.size() == 4 ? casse(a[3]) : Qt::CaseInsensitive;
        if (debut == -1) debut = int(s.size());
        if (debut > s.size()) return 0;
        if (cherche.isEmpty()) return debut;
        return int(s.lastIndexOf(cherche, debut - int(cherche.size()), cs) + 1);
    }

    QString coupe(const QString& s, bool gauche, bool droite)
    {
        int d = 0, f = int(s.size());
        if (gauche)
            while (d < f && s[d] == u' ')
                ++d;
        if (droite)
            while (f > d && s[f - 1] == u' ')
                --f;
        return s.mid(d, f - d);
    }

    Variant fTrim(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(coupe(vb::CStr(a[0]), true, true));
    }
    Variant fLTrim(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(coupe(vb::CStr(a[0]), true, false));
    }
    Variant fRTrim(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(coupe(vb::CStr(a[0]), false, true));
    }
    Variant fUCase(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::CStr(a[0]).toUpper());
    }
    Variant fLCase(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::CStr(a[0]).toLower());
    }

    Variant fSpace(const std::vector<Variant>& a)
    {
        const int n = entier(a[0]);
        verifieArgument(n >= 0);
        return QString(n, u' ');
    }

    QChar caractere(int code)
    {
        verifieArgument(code >= 0 && code <= 255);
        if (code < 0x80) return QChar(code);
        const char c = static_cast<char>(code);
        return codepage::fromCp1252(QByteArray(&c, 1)).at(0);
    }

    Variant fString(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        const int n = entier(a[0]);
        verifieArgument(n >= 0);
        QChar c;
        if (a[1].isString()) {
            verifieArgument(!a[1].texteBrut().isEmpty());
            c = a[1].texteBrut().at(0);
        } else {
            c = caractere(entier(a[1]) & 0xFF);
        }
        return QString(n, c);
    }

    Variant fChr(const std::vector<Variant>& a)
    {
        return QString(caractere(entier(a[0])));
    }

    Variant fAsc(const std::vector<Variant>& a)
    {
        const QString s = vb::CStr(a[0]);
        verifieArgument(!s.isEmpty());
        const QByteArray b = codepage::toCp1252(s.left(1));
        return int(static_cast<unsigned char>(b.isEmpty() ? '?' : b[0]));
    }

    Variant fStr(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        if (a[0].kind() == vb::Kind::Date) return vb::CStr(a[0]);
        return texteStr(vb::CDbl(a[0]));
    }

    Variant fVal(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) throw vb::Erreur(vb::ErrNullIncorrect);
        return vb::Val(vb::CStr(a[0]));
    }

    Variant fReplace(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        QString s = vb::CStr(a[0]);
        const QString cherche = vb::CStr(a[1]), par = vb::CStr(a[2]);
        const int debut = a.size() > 3 ? entier(a[3]) : 1;
        const int compte = a.size() > 4 ? entier(a[4]) : -1;
        const Qt::CaseSensitivity cs = a.size() > 5 ? casse(a[5]) : Qt::CaseInsensitive;
        verifieArgument(debut >= 1 && compte >= -1);
        s = s.mid(debut - 1);
        if (cherche.isEmpty()) return s;
        int fait = 0;
        for (qsizetype i = s.indexOf(cherche, 0, cs); i >= 0 && (compte < 0 || fait < compte);
             i = s.indexOf(cherche, i + par.size(), cs)) {
            s.replace(i, cherche.size(), par);
            ++fait;
        }
        return s;
    }

    Variant fStrComp(const std::vector<Variant>& a)
    {
        if (a[0].isNull() || a[1].isNull()) return Variant(vb::Null);
        const QString x = vb::CStr(a[0]), y = vb::CStr(a[1]);
        int r = (a.size() > 2 && casse(a[2]) == Qt::CaseSensitive) ? x.compare(y) : compareJet(x, y);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }

    Variant fStrReverse(const std::vector<Variant>& a)
    {
        QString s = vb::CStr(a[0]);
        std::reverse(s.begin(), s.end());
        return s;
    }

    // ---- Conversions and numbers

    Variant fCDbl(const std::vector<Variant>& a)
    {
        return vb::CDbl(a[0]);
    }
    Variant fCSng(const std::vector<Variant>& a)
    {
        return double(vb::CSng(a[0]));
    }
    Variant fCLng(const std::vector<Variant>& a)
    {
        return vb::CLng(a[0]);
    }
    Variant fCInt(const std::vector<Variant>& a)
    {
        return int(vb::CInt(a[0]));
    }
    Variant fCByte(const std::vector<Variant>& a)
    {
        return int(vb::CByte(a[0]));
    }
    Variant fCCur(const std::vector<Variant>& a)
    {
        return vb::CCur(a[0]).toDouble();
    }
    Variant fCBool(const std::vector<Variant>& a)
    {
        return vb::CBool(a[0]) ? -1 : 0;
    }
    Variant fCDate(const std::vector<Variant>& a)
    {
        return Variant(vb::CDate(a[0]));
    }
    Variant fCVDate(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::CDate(a[0]));
    }
    Variant fInt(const std::vector<Variant>& a)
    {
        return vb::Int(a[0]);
    }
    // Int on what a query gives it most often, without building a Variant: an integer of the Long
    // range is its own Int, a finite real its floor, as vb::Int answers; anything else goes the
    // general way.
    void appelleInt(sqlite3_context* ctx, int n, sqlite3_value** argv)
    {
        if (n == 1) {
            switch (sqlite3_value_type(argv[0])) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 i = sqlite3_value_int64(argv[0]);
                if (i >= std::numeric_limits<std::int32_t>::min()
                    && i <= std::numeric_limits<std::int32_t>::max()) {
                    sqlite3_result_int64(ctx, i);
                    return;
                }
                break;
            }
            case SQLITE_FLOAT: {
                const double x = sqlite3_value_double(argv[0]);
                if (std::isfinite(x)) {
                    sqlite3_result_double(ctx, std::floor(x));
                    return;
                }
                break;
            }
            default:
                break;
            }
        }
        appelle<fInt>(ctx, n, argv);
    }
    Variant fFix(const std::vector<Variant>& a)
    {
        return vb::Fix(a[0]);
    }
    Variant fAbs(const std::vector<Variant>& a)
    {
        return vb::Abs(a[0]);
    }
    Variant fSgn(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Sgn(a[0]));
    }
    Variant fRound(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        return vb::Round(a[0], a.size() > 1 ? entier(a[1]) : 0);
    }
    Variant fSqr(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Sqr(vb::CDbl(a[0])));
    }
    Variant fExp(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Exp(vb::CDbl(a[0])));
    }
    Variant fLog(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Log(vb::CDbl(a[0])));
    }
    Variant fHex(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Hex(a[0]));
    }
    Variant fOct(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Oct(a[0]));
    }
    Variant fIsNumeric(const std::vector<Variant>& a)
    {
        return vb::IsNumeric(a[0]) ? -1 : 0;
    }
    Variant fIsDate(const std::vector<Variant>& a)
    {
        return vb::IsDate(a[0]) ? -1 : 0;
    }

    Variant fFormat(const std::vector<Variant>& a)
    {
        return vb::Format(a[0], a.size() > 1 && !a[1].isNull() ? vb::CStr(a[1]) : QString());
    }

    // ---- Dates

    Variant fYear(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Year(a[0]));
    }
    Variant fMonth(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Month(a[0]));
    }
    Variant fDay(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Day(a[0]));
    }
    Variant fHour(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Hour(a[0]));
    }
    Variant fMinute(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Minute(a[0]));
    }
    Variant fSecond(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::Second(a[0]));
    }
    Variant fWeekday(const std::vector<Variant>& a)
    {
        if (a[0].isNull()) return Variant(vb::Null);
        return vb::Weekday(a[0], a.size() > 1 ? entier(a[1]) : vb::vbSunday);
    }
    Variant fDateSerial(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        return Variant(vb::DateSerial(entier(a[0]), entier(a[1]), entier(a[2])));
    }
    Variant fTimeSerial(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        return Variant(vb::TimeSerial(entier(a[0]), entier(a[1]), entier(a[2])));
    }
    Variant fDateValue(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::DateValue(a[0]));
    }
    Variant fTimeValue(const std::vector<Variant>& a)
    {
        return a[0].isNull() ? Variant(vb::Null) : Variant(vb::TimeValue(a[0]));
    }
    Variant fDateAdd(const std::vector<Variant>& a)
    {
        if (a[1].isNull() || a[2].isNull()) return Variant(vb::Null);
        return Variant(vb::DateAdd(vb::CStr(a[0]), vb::CDbl(a[1]), a[2]));
    }
    Variant fDateDiff(const std::vector<Variant>& a)
    {
        if (a[1].isNull() || a[2].isNull()) return Variant(vb::Null);
        return static_cast<long long>(vb::DateDiff(vb::CStr(a[0]), a[1], a[2],
            a.size() > 3 ? entier(a[3]) : vb::vbSunday, a.size() > 4 ? entier(a[4]) : vb::vbFirstJan1));
    }
    Variant fDatePart(const std::vector<Variant>& a)
    {
        if (a[1].isNull()) return Variant(vb::Null);
        return vb::DatePart(vb::CStr(a[0]), a[1], a.size() > 2 ? entier(a[2]) : vb::vbSunday,
            a.size() > 3 ? entier(a[3]) : vb::vbFirstJan1);
    }
    Variant fNow(const std::vector<Variant>&)
    {
        return Variant(vb::Now());
    }
    Variant fDate(const std::vector<Variant>&)
    {
        return Variant(vb::Date());
    }
    Variant fTime(const std::vector<Variant>&)
    {
        return Variant(vb::Time());
    }
    Variant fMonthName(const std::vector<Variant>& a)
    {
        return vb::MonthName(entier(a[0]), a.size() > 1 && vb::CBool(a[1]));
    }
    Variant fWeekdayName(const std::vector<Variant>& a)
    {
        return vb::WeekdayName(
            entier(a[0]), a.size() > 1 && vb::CBool(a[1]), a.size() > 2 ? entier(a[2]) : vb::vbSunday);
    }

    // ---- Operators

    Variant fPlus(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        if (a[0].isString() && a[1].isString()) return QString(a[0].texteBrut() + a[1].texteBrut());
        if (a[0].kind() == vb::Kind::Long && a[1].kind() == vb::Kind::Long)
            return static_cast<long long>(a[0].entierBrut() + a[1].entierBrut());
        return vb::CDbl(a[0]) + vb::CDbl(a[1]);
    }

    Variant fDiv(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        const double d = vb::CDbl(a[1]);
        if (d == 0) throw vb::Erreur(vb::ErrDivisionParZero);
        return vb::CDbl(a[0]) / d;
    }

    // \ and Mod round their operands to whole numbers first (half to even), as VB does.
    long long arrondiEntier(const Variant& v)
    {
        const double x = vb::Round(vb::CDbl(v), 0);
        if (!(std::fabs(x) < 9.2e18)) throw vb::Erreur(vb::ErrDepassement);
        return static_cast<long long>(x);
    }

    Variant fIntDiv(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        const long long d = arrondiEntier(a[1]);
        if (d == 0) throw vb::Erreur(vb::ErrDivisionParZero);
        return arrondiEntier(a[0]) / d;
    }

    Variant fMod(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        const long long d = arrondiEntier(a[1]);
        if (d == 0) throw vb::Erreur(vb::ErrDivisionParZero);
        return arrondiEntier(a[0]) % d;
    }

    Variant fPow(const std::vector<Variant>& a)
    {
        if (unNul(a)) return Variant(vb::Null);
        const double x = vb::CDbl(a[0]), y = vb::CDbl(a[1]);
        if (x < 0 && y != std::floor(y)) throw vb::Erreur(vb::ErrAppelIncorrect);
        return std::pow(x, y);
    }

    // ---- Like: *, ?, #, [set], [!set], [a-z]; without regard to case.

    struct Motif
    {
        enum Genre { Car, Un, Chiffre, Tout, Ensemble };
        struct Element
        {
            Genre genre;
            QChar c;
            bool non = false;
            std::vector<std::pair<QChar, QChar>> plages;
        };
        std::vector<Element> elements;
        bool valide = true;
    };

    QChar plie(QChar c)
    {
        return c.toCaseFolded();
    }

    Motif compile(const QString& m)
    {
        Motif r;
        for (int i = 0; i < m.size(); ++i) {
            const QChar c = m[i];
            Motif::Element e;
            if (c == u'*') {
                if (!r.elements.empty() && r.elements.back().genre == Motif::Tout) continue;
                e.genre = Motif::Tout;
            } else if (c == u'?') {
                e.genre = Motif::Un;
            } else if (c == u'#') {
                e.genre = Motif::Chiffre;
            } else if (c == u'[') {
                const int fin = int(m.indexOf(u']', i + 1));
                if (fin < 0) {
                    r.valide = false;
                    return r;
                }
                QString ens = m.mid(i + 1, fin - i - 1);
                i = fin;
                e.genre = Motif::Ensemble;
                if (ens.isEmpty()) // "[]" matches the empty string, Jet's quirk
                    continue;
                if (ens.startsWith(u'!') && ens.size() > 1) {
                    e.non = true;
                    ens.remove(0, 1);
                }
                for (int k = 0; k < ens.size(); ++k) {
                    if (k + 2 < ens.size() && ens[k + 1] == u'-') {
                        e.plages.emplace_back(plie(ens[k]), plie(ens[k + 2]));
                        k += 2;
                    } else {
                        e.plages.emplace_back(plie(ens[k]), plie(ens[k]));
                    }
                }
            } else {
                e.genre = Motif::Car;
                e.c = plie(c);
            }
            r.elements.push_back(std::move(e));
        }
        return r;
    }

    bool unCaractere(const Motif::Element& e, QChar brut)
    {
        const QChar c = plie(brut);
        switch (e.genre) {
        case Motif::Car:
            return c == e.c;
        case Motif::Un:
            return true;
        case Motif::Chiffre:
            return brut.isDigit();
        case Motif::Ensemble: {
            bool dedans = false;
            for (const auto& [a, b] : e.plages)
                if (c >= a && c <= b) dedans = true;
            return dedans != e.non;
        }
        case Motif::Tout:
            break;
        }
        return false;
    }

    // Each element but * takes one character: going back to the last * is enough, so that a
    // pattern typed with many * stays linear in practice, never exponential.
    bool correspond(const Motif& m, const QString& s)
    {
        const size_t n = m.elements.size();
        size_t i = 0;
        qsizetype j = 0, marque = 0;
        size_t etoile = n;
        while (j < s.size()) {
            if (i < n && m.elements[i].genre == Motif::Tout) {
                etoile = i++;
                marque = j;
            } else if (i < n && unCaractere(m.elements[i], s[j])) {
                ++i;
                ++j;
            } else if (etoile < n) {
                i = etoile + 1;
                j = ++marque;
            } else {
                return false;
            }
        }
        while (i < n && m.elements[i].genre == Motif::Tout)
            ++i;
        return i == n;
    }

    void detruitMotif(void* p)
    {
        delete static_cast<Motif*>(p);
    }

    void fLike(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        auto* m = static_cast<Motif*>(sqlite3_get_auxdata(ctx, 0));
        if (!m) {
            m = new Motif(compile(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]))));
            sqlite3_set_auxdata(ctx, 0, m, detruitMotif);
            m = static_cast<Motif*>(sqlite3_get_auxdata(ctx, 0));
            if (!m) { // SQLite could not keep it: the pattern changes from row to row
                Motif local
                    = compile(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                        sqlite3_value_bytes(argv[0])));
                if (!local.valide) {
                    rendErreur(ctx, 3075, QStringLiteral("Modèle de correspondance non valide."));
                    return;
                }
                const QString s = QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
                sqlite3_result_int(ctx, correspond(local, s) ? 1 : 0);
                return;
            }
        }
        if (!m->valide) {
            rendErreur(ctx, 3075, QStringLiteral("Modèle de correspondance non valide."));
            return;
        }
        const QString s = QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
        sqlite3_result_int(ctx, correspond(*m, s) ? 1 : 0);
    }

    void fCStrType(sqlite3_context* ctx, int n, sqlite3_value** argv)
    {
        // jet_cstr(x, type): the text of a value in an & concatenation; Null stays Null.
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        const int type = n > 1 ? sqlite3_value_int(argv[n - 1]) : 0;
        try {
            rendResultat(ctx, vb::CStr(litArgument(argv[0], type)));
        } catch (const vb::Erreur& e) {
            rendErreur(ctx, e.numero(), e.description());
        } catch (const std::bad_alloc&) {
            // Space(2000000000): nothing may leave a call-back of SQLite as an exception.
            rendErreur(ctx, 7, vb::Erreur::descriptionStandard(7));
        }
    }

    void fConcat(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        // jet_concat(a, b): the texts joined, Null counting as ""; Null only when both are.
        const bool nulA = sqlite3_value_type(argv[0]) == SQLITE_NULL,
                   nulB = sqlite3_value_type(argv[1]) == SQLITE_NULL;
        if (nulA && nulB) {
            sqlite3_result_null(ctx);
            return;
        }
        if (nulA || nulB) {
            sqlite3_value* v = nulA ? argv[1] : argv[0];
            const auto* texte = reinterpret_cast<const char*>(sqlite3_value_text(v));
            sqlite3_result_text(ctx, texte, sqlite3_value_bytes(v), SQLITE_TRANSIENT);
            return;
        }
        std::string r(
            reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
        r.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
        sqlite3_result_text(ctx, r.data(), int(r.size()), SQLITE_TRANSIENT);
    }

    // ---- Aggregates

    // Amounts have at most four decimals: they are summed as whole ten-thousandths, so that
    // ten times 0.1 is exactly 1 and the debit and credit of a balanced voucher compare equal
    // whatever the number of lines. Other values are summed apart, compensated.
    struct Somme
    {
        long long dixMilliemes = 0;
        long long entiers = 0;
        double reste = 0, compensation = 0;
        long long compte = 0;
        bool reels = false, debordement = false;
    };

    inline void ajoute(Somme* s, sqlite3_value* v)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return;
        case SQLITE_INTEGER: {
            const long long i = sqlite3_value_int64(v);
            if (__builtin_add_overflow(s->entiers, i, &s->entiers)) {
                s->debordement = true;
            }
            break;
        }
        default: {
            const double x = sqlite3_value_double(v);
            s->reels = true;
            const double e = x * 10000.0;
            const double r = std::nearbyint(e);
            if (std::fabs(e - r) <= 1e-6 && std::fabs(r) < 9.0e15) {
                s->dixMilliemes += static_cast<long long>(r);
            } else {
                // Kahan's compensated sum for what does not fit the grid.
                const double y = x - s->compensation;
                const double t = s->reste + y;
                s->compensation = (t - s->reste) - y;
                s->reste = t;
            }
            break;
        }
        }
        ++s->compte;
        if (std::llabs(s->dixMilliemes) > 4000000000000000000LL) s->debordement = true;
    }

    double total(const Somme* s)
    {
        return static_cast<double>(s->dixMilliemes) / 10000.0 + static_cast<double>(s->entiers) + s->reste;
    }

    void sommePas(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        auto* s = static_cast<Somme*>(sqlite3_aggregate_context(ctx, sizeof(Somme)));
        if (s) ajoute(s, argv[0]);
    }

    void sommeFin(sqlite3_context* ctx)
    {
        auto* s = static_cast<Somme*>(sqlite3_aggregate_context(ctx, 0));
        if (!s || s->compte == 0) {
            sqlite3_result_null(ctx);
            return;
        }
        if (s->debordement) {
            rendErreur(ctx, 6, vb::Erreur::descriptionStandard(6));
            return;
        }
        if (!s->reels)
            sqlite3_result_int64(ctx, s->entiers);
        else if (s->dixMilliemes == 0 && s->entiers == 0)
            sqlite3_result_double(ctx, s->reste);
        else if (s->reste == 0 && s->entiers == 0)
            sqlite3_result_double(ctx, static_cast<double>(s->dixMilliemes) / 10000.0);
        else if (s->reste == 0)
            sqlite3_result_double(ctx, static_cast<double>(s->dixMilliemes + s->entiers * 10000) / 10000.0);
        else
            sqlite3_result_double(ctx, total(s));
    }

    void moyenneFin(sqlite3_context* ctx)
    {
        auto* s = static_cast<Somme*>(sqlite3_aggregate_context(ctx, 0));
        if (!s || s->compte == 0) {
            sqlite3_result_null(ctx);
            return;
        }
        const double t
            = s->reste == 0 ? static_cast<double>(s->dixMilliemes + s->entiers * 10000) / 10000.0 : total(s);
        sqlite3_result_double(ctx, t / static_cast<double>(s->compte));
    }

    struct Premier
    {
        sqlite3_value* valeur;
        bool vu;
    };

    void premierPas(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        auto* p = static_cast<Premier*>(sqlite3_aggregate_context(ctx, sizeof(Premier)));
        if (p && !p->vu) {
            p->valeur = sqlite3_value_dup(argv[0]);
            p->vu = true;
        }
    }

    void dernierPas(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        auto* p = static_cast<Premier*>(sqlite3_aggregate_context(ctx, sizeof(Premier)));
        if (p) {
            sqlite3_value_free(p->valeur);
            p->valeur = sqlite3_value_dup(argv[0]);
            p->vu = true;
        }
    }

    void premierFin(sqlite3_context* ctx)
    {
        auto* p = static_cast<Premier*>(sqlite3_aggregate_context(ctx, 0));
        if (!p || !p->vu) {
            sqlite3_result_null(ctx);
            return;
        }
        sqlite3_result_value(ctx, p->valeur);
        sqlite3_value_free(p->valeur);
        p->valeur = nullptr;
    }

    struct Ecart
    {
        long long n;
        double moyenne, m2;
    };

    void ecartPas(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
        auto* e = static_cast<Ecart*>(sqlite3_aggregate_context(ctx, sizeof(Ecart)));
        if (!e) return;
        const double x = sqlite3_value_double(argv[0]);
        ++e->n;
        const double d = x - e->moyenne;
        e->moyenne += d / static_cast<double>(e->n);
        e->m2 += d * (x - e->moyenne);
    }

    template <bool Population, bool Racine> void ecartFin(sqlite3_context* ctx)
    {
        auto* e = static_cast<Ecart*>(sqlite3_aggregate_context(ctx, 0));
        const long long n = e ? e->n : 0;
        if (n < (Population ? 1 : 2)) {
            sqlite3_result_null(ctx);
            return;
        }
        const double v = e->m2 / static_cast<double>(Population ? n : n - 1);
        sqlite3_result_double(ctx, Racine ? std::sqrt(v) : v);
    }

    int collationJet(void*, int na, const void* a, int nb, const void* b)
    {
        return compareJet(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
    }

    struct Scalaire
    {
        const char* nom;
        int arguments; // -1: any number, checked by the translator
        void (*f)(sqlite3_context*, int, sqlite3_value**);
        bool deterministe;
    };

} // namespace

int registerFunctions(sqlite3* db)
{
    static const Scalaire scalaires[] = {
        { "jet_left", 2, appelle<fLeft>, true },
        { "jet_right", 2, appelle<fRight>, true },
        { "jet_mid", -1, appelle<fMid>, true },
        { "jet_len", 1, longueur, true },
        { "jet_instr", -1, appelle<fInStr>, true },
        { "jet_instrrev", -1, appelle<fInStrRev>, true },
        { "jet_trim", 1, appelle<fTrim>, true },
        { "jet_ltrim", 1, appelle<fLTrim>, true },
        { "jet_rtrim", 1, appelle<fRTrim>, true },
        { "jet_ucase", 1, appelle<fUCase>, true },
        { "jet_lcase", 1, appelle<fLCase>, true },
        { "jet_space", 1, appelle<fSpace>, true },
        { "jet_string", 2, appelle<fString>, true },
        { "jet_chr", 1, appelle<fChr>, true },
        { "jet_asc", 1, appelle<fAsc>, true },
        { "jet_str", 2, appelleType<fStr>, true },
        { "jet_val", 1, appelle<fVal>, true },
        { "jet_cstr", 2, fCStrType, true },
        { "jet_cstr", 1, fCStrType, true },
        { "jet_replace", -1, appelle<fReplace>, true },
        { "jet_strcomp", -1, appelle<fStrComp>, true },
        { "jet_strreverse", 1, appelle<fStrReverse>, true },
        { "jet_cdbl", 1, appelle<fCDbl>, true },
        { "jet_csng", 1, appelle<fCSng>, true },
        { "jet_clng", 1, appelle<fCLng>, true },
        { "jet_cint", 1, appelle<fCInt>, true },
        { "jet_cbyte", 1, appelle<fCByte>, true },
        { "jet_ccur", 1, appelle<fCCur>, true },
        { "jet_cbool", 1, appelle<fCBool>, true },
        { "jet_cdate", 1, appelle<fCDate>, true },
        { "jet_cvdate", 1, appelle<fCVDate>, true },
        { "jet_int", 1, appelleInt, true },
        { "jet_fix", 1, appelle<fFix>, true },
        { "jet_abs", 1, appelle<fAbs>, true },
        { "jet_sgn", 1, appelle<fSgn>, true },
        { "jet_round", -1, appelle<fRound>, true },
        { "jet_sqr", 1, appelle<fSqr>, true },
        { "jet_exp", 1, appelle<fExp>, true },
        { "jet_log", 1, appelle<fLog>, true },
        { "jet_hex", 1, appelle<fHex>, true },
        { "jet_oct", 1, appelle<fOct>, true },
        { "jet_isnumeric", 1, appelle<fIsNumeric>, true },
        { "jet_isdate", 1, appelle<fIsDate>, true },
        { "jet_format", 3, appelleType<fFormat>, true },
        { "jet_year", 1, appelle<fYear>, true },
        { "jet_month", 1, appelle<fMonth>, true },
        { "jet_day", 1, appelle<fDay>, true },
        { "jet_hour", 1, appelle<fHour>, true },
        { "jet_minute", 1, appelle<fMinute>, true },
        { "jet_second", 1, appelle<fSecond>, true },
        { "jet_weekday", -1, appelle<fWeekday>, true },
        { "jet_dateserial", 3, appelle<fDateSerial>, true },
        { "jet_timeserial", 3, appelle<fTimeSerial>, true },
        { "jet_datevalue", 1, appelle<fDateValue>, true },
        { "jet_timevalue", 1, appelle<fTimeValue>, true },
        { "jet_dateadd", 3, appelle<fDateAdd>, true },
        { "jet_datediff", -1, appelle<fDateDiff>, true },
        { "jet_datepart", -1, appelle<fDatePart>, true },
        { "jet_now", 0, appelle<fNow>, false },
        { "jet_date", 0, appelle<fDate>, false },
        { "jet_time", 0, appelle<fTime>, false },
        { "jet_monthname", -1, appelle<fMonthName>, true },
        { "jet_weekdayname", -1, appelle<fWeekdayName>, true },
        { "jet_plus", 2, appelle<fPlus>, true },
        { "jet_div", 2, appelle<fDiv>, true },
        { "jet_intdiv", 2, appelle<fIntDiv>, true },
        { "jet_mod", 2, appelle<fMod>, true },
        { "jet_pow", 2, appelle<fPow>, true },
        { "jet_like", 2, fLike, true },
        { "jet_concat", 2, fConcat, true },
    };
    int rc = sqlite3_create_collation(db, "JET", SQLITE_UTF8, nullptr, collationJet);
    for (const Scalaire& s : scalaires) {
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_create_function(db, s.nom, s.arguments,
            SQLITE_UTF8 | (s.deterministe ? SQLITE_DETERMINISTIC : 0), nullptr, s.f, nullptr, nullptr);
    }
    struct Agreg
    {
        const char* nom;
        void (*pas)(sqlite3_context*, int, sqlite3_value**);
        void (*fin)(sqlite3_context*);
    };
    static const Agreg agregs[] = {
        { "jet_sum", sommePas, sommeFin },
        { "jet_avg", sommePas, moyenneFin },
        { "jet_first", premierPas, premierFin },
        { "jet_last", dernierPas, premierFin },
        { "jet_stdev", ecartPas, ecartFin<false, true> },
        { "jet_stdevp", ecartPas, ecartFin<true, true> },
        { "jet_var", ecartPas, ecartFin<false, false> },
        { "jet_varp", ecartPas, ecartFin<true, false> },
    };
    for (const Agreg& a : agregs) {
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_create_function(
            db, a.nom, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, a.pas, a.fin);
    }
    return rc;
}

bool erreurDeFonction(const QString& message, int& numero, QString& description)
{
    if (!message.startsWith(QLatin1StringView("vb:"))) return false;
    const qsizetype deux = message.indexOf(u':', 3);
    if (deux < 0) return false;
    bool ok = false;
    numero = message.mid(3, deux - 3).toInt(&ok);
    if (!ok) return false;
    description = message.mid(deux + 1);
    return true;
}

QString texteStr(double x)
{
    QString s = vb::texteNombre(x);
    s.replace(vb::convention().decimal, u'.');
    if (s.startsWith(QLatin1StringView("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1StringView("-0.")))
        s.remove(1, 1);
    return x >= 0 ? u' ' + s : s;
}

} // namespace jetsql
