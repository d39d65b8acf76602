#include "platform/vb/variant.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/convention.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace vb {

namespace {

    constexpr double currencyMax = 922337203685477.5807;

    [[noreturn]] void incompatible()
    {
        leveErreur(ErrTypeIncompatible);
    }
    [[noreturn]] void depassement()
    {
        leveErreur(ErrDepassement);
    }
    [[noreturn]] void nullInterdit()
    {
        leveErreur(ErrNullIncorrect);
    }

    // Rounds half to even and checks the range of an integer target.
    std::int64_t arrondiEntier(double x, double min, double max)
    {
        if (std::isnan(x)) depassement();
        const double r = std::nearbyint(x);
        if (r < min || r > max) depassement();
        return static_cast<std::int64_t>(r);
    }

    bool motEgal(const QString& texte, const QString& mot)
    {
        return texte.compare(mot, Qt::CaseInsensitive) == 0;
    }

} // namespace

Currency Currency::fromDouble(double valeur)
{
    if (std::isnan(valeur) || std::fabs(valeur) > currencyMax) depassement();
    if (valeur == 0) return {};
    // Most amounts are a whole number of ten-thousandths already: with at most 15 digits, that
    // number is the one the digits below give.
    const double dixMilliemes = std::nearbyint(valeur * 10000);
    if (std::fabs(dixMilliemes) < 1e15 && dixMilliemes / 10000 == valeur) return fromRaw(static_cast<std::int64_t>(dixMilliemes));
    // From the value as written with 15 digits, so that 1.00005 is a tie that goes to even
    // rather than whatever side its binary form falls on.
    char tampon[40];
    const auto fin
        = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur), std::chars_format::scientific, 14)
              .ptr;
    const std::string_view s(tampon, fin - tampon);
    const auto e = s.find('e');
    std::int64_t chiffres = 0;
    for (char c : s.substr(0, e)) {
        if (c != '.') chiffres = chiffres * 10 + (c - '0');
    }
    const int decalage = 10 - std::atoi(std::string(s.substr(e + 1)).c_str()); // 15 digits to 4 decimals
    std::int64_t brut = 0;
    if (decalage <= 0) {
        brut = chiffres;
        for (int i = 0; i < -decalage; ++i) {
            if (brut > std::numeric_limits<std::int64_t>::max() / 10) depassement();
            brut *= 10;
        }
    } else if (decalage <= 16) {
        std::int64_t diviseur = 1;
        for (int i = 0; i < decalage; ++i)
            diviseur *= 10;
        brut = chiffres / diviseur;
        const std::int64_t reste = chiffres % diviseur, moitie = diviseur / 2;
        if (reste > moitie || (reste == moitie && (brut & 1))) ++brut;
    }
    return fromRaw(valeur < 0 ? -brut : brut);
}

Variant::Variant(long long l)
{
    if (l >= std::numeric_limits<std::int32_t>::min() && l <= std::numeric_limits<std::int32_t>::max()) {
        m_kind = Kind::Long;
        m_entier = l;
    } else {
        m_kind = Kind::Double;
        m_reel = static_cast<double>(l);
    }
}

bool Variant::isNumber() const
{
    switch (m_kind) {
    case Kind::Boolean:
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
        return true;
    default:
        return false;
    }
}

QString Variant::typeName() const
{
    switch (m_kind) {
    case Kind::Empty:
        return QStringLiteral("Empty");
    case Kind::Null:
        return QStringLiteral("Null");
    case Kind::Integer:
        return QStringLiteral("Integer");
    case Kind::Long:
        return QStringLiteral("Long");
    case Kind::Single:
        return QStringLiteral("Single");
    case Kind::Double:
        return QStringLiteral("Double");
    case Kind::Currency:
        return QStringLiteral("Currency");
    case Kind::Date:
        return QStringLiteral("Date");
    case Kind::String:
        return QStringLiteral("String");
    case Kind::Boolean:
        return QStringLiteral("Boolean");
    case Kind::Byte:
        return QStringLiteral("Byte");
    case Kind::Bytes:
        return QStringLiteral("Byte()");
    }
    return {};
}

Variant Variant::fromQVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return Variant(Null);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Variant(v.toBool());
    case QMetaType::UChar:
        return Variant(static_cast<unsigned char>(v.toUInt()));
    case QMetaType::Short:
        return Variant(static_cast<short>(v.toInt()));
    case QMetaType::Int:
        return Variant(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Variant(v.toLongLong());
    case QMetaType::Float:
        return Variant(v.toFloat());
    case QMetaType::Double:
        return Variant(v.toDouble());
    case QMetaType::QString:
        return Variant(v.toString());
    case QMetaType::QChar:
        return Variant(v.toChar());
    case QMetaType::QByteArray:
        return Variant(v.toByteArray());
    case QMetaType::QDate:
        return Variant(depuisQDate(v.toDate()));
    case QMetaType::QDateTime:
        return Variant(depuisQDateTime(v.toDateTime()));
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return Variant(DateVB(t.msecsSinceStartOfDay() / 86400000.0));
    }
    default:
        if (v.canConvert<QString>()) return Variant(v.toString());
        incompatible();
    }
}

QVariant Variant::toQVariant() const
{
    switch (m_kind) {
    case Kind::Empty:
        return QVariant();
    case Kind::Null:
        return QVariant(QMetaType(QMetaType::QString));
    case Kind::Boolean:
        return QVariant(m_entier != 0);
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
        return QVariant(static_cast<int>(m_entier));
    case Kind::Single:
    case Kind::Double:
        return QVariant(m_reel);
    case Kind::Currency:
        return QVariant(Currency::fromRaw(m_entier).toDouble());
    case Kind::Date:
        return QVariant(versQDateTime(DateVB(m_reel)));
    case Kind::String:
        return QVariant(m_texte);
    case Kind::Bytes:
        return QVariant(m_octets);
    }
    return {};
}

QString CStr(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Empty:
        return QString();
    case Kind::Null:
        nullInterdit();
    case Kind::Boolean:
        return v.entierBrut() ? convention().vrai : convention().faux;
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
        return QString::number(v.entierBrut());
    case Kind::Single:
        return texteNombre(v.reelBrut(), 7);
    case Kind::Double:
        return texteNombre(v.reelBrut(), 15);
    case Kind::Currency: {
        const std::int64_t brut = v.entierBrut();
        const std::uint64_t absolu
            = brut < 0 ? 0 - static_cast<std::uint64_t>(brut) : static_cast<std::uint64_t>(brut);
        QString texte = QString::number(absolu / 10000);
        if (const std::uint64_t decimales = absolu % 10000) {
            QString d = QString::number(decimales).rightJustified(4, u'0');
            while (d.endsWith(u'0'))
                d.chop(1);
            texte += convention().decimal + d;
        }
        return brut < 0 ? u'-' + texte : texte;
    }
    case Kind::Date:
        return Format(v, QStringLiteral("c"));
    case Kind::String:
        return v.texteBrut();
    case Kind::Bytes:
        return codepage::fromBytesAsLatin1(v.octetsBrut());
    }
    return {};
}

double CDbl(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Empty:
        return 0;
    case Kind::Null:
        nullInterdit();
    case Kind::Boolean:
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
        return static_cast<double>(v.entierBrut());
    case Kind::Single:
    case Kind::Double:
    case Kind::Date:
        return v.reelBrut();
    case Kind::Currency:
        return Currency::fromRaw(v.entierBrut()).toDouble();
    case Kind::String: {
        double x = 0;
        if (!lisNombre(v.texteBrut(), x)) incompatible();
        return x;
    }
    case Kind::Bytes:
        incompatible();
    }
    return 0;
}

float CSng(const Variant& v)
{
    const double x = CDbl(v);
    if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max()) depassement();
    return static_cast<float>(x);
}

std::int32_t CLng(const Variant& v)
{
    if (v.kind() == Kind::Currency) {
        // Exact: no detour through a double for large amounts.
        const std::int64_t brut = v.entierBrut();
        std::int64_t q = brut / 10000, r = brut % 10000;
        if (r < 0) {
            r += 10000;
            --q;
        }
        if (r > 5000 || (r == 5000 && (q & 1))) ++q;
        if (q < std::numeric_limits<std::int32_t>::min() || q > std::numeric_limits<std::int32_t>::max())
            depassement();
        return static_cast<std::int32_t>(q);
    }
    return static_cast<std::int32_t>(arrondiEntier(CDbl(v), -2147483648.0, 2147483647.0));
}

std::int16_t CInt(const Variant& v)
{
    return static_cast<std::int16_t>(arrondiEntier(CDbl(v), -32768.0, 32767.0));
}

std::uint8_t CByte(const Variant& v)
{
    return static_cast<std::uint8_t>(arrondiEntier(CDbl(v), 0.0, 255.0));
}

bool CBool(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Null:
        nullInterdit();
    case Kind::String: {
        const QString t = v.texteBrut().trimmed();
        const auto& c = convention();
        if (motEgal(t, c.vrai) || motEgal(t, QStringLiteral("True"))) return true;
        if (motEgal(t, c.faux) || motEgal(t, QStringLiteral("False"))) return false;
        double x = 0;
        if (!lisNombre(t, x)) incompatible();
        return x != 0;
    }
    case Kind::Bytes:
        incompatible();
    default:
        return CDbl(v) != 0;
    }
}

DateVB CDate(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Null:
        nullInterdit();
    case Kind::Date:
        return DateVB(v.reelBrut());
    case Kind::String: {
        DateVB d;
        if (!lisDate(v.texteBrut(), d)) incompatible();
        return d;
    }
    case Kind::Bytes:
        incompatible();
    default:
        return verifiePlage(CDbl(v));
    }
}

Currency CCur(const Variant& v)
{
    switch (v.kind()) {
    case Kind::Currency:
        return Currency::fromRaw(v.entierBrut());
    case Kind::Boolean:
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
        return Currency::fromRaw(v.entierBrut() * 10000);
    default:
        return Currency::fromDouble(CDbl(v));
    }
}

} // namespace vb
