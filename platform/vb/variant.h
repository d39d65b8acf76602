#pragma once
// The Visual Basic Variant: the value the business code computes with, and VB's coercions.
// Text conversions follow the program's regional convention (convention.h), never the
// machine locale. Errors are vb::Erreur with VB's numbers (13 type mismatch, 6 overflow,
// 94 invalid use of Null, 11 division by zero).

#include <QByteArray>
#include <QString>
#include <cstdint>

class QVariant;

namespace vb {

// VB's VarType numbers, so that code comparing with vbString & co. reads the same.
enum class Kind : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,
    Bytes = 8192 + 17, // a byte array: binary data kept byte for byte
};

struct NullT
{
    explicit constexpr NullT(int) { }
};
inline constexpr NullT Null { 0 };

// 64-bit fixed point with 4 decimals, as VB's Currency.
class Currency
{
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t dixMilliemes)
    {
        Currency c;
        c.m_brut = dixMilliemes;
        return c;
    }
    // Rounds to 4 decimals half to even, as VB does; error 6 outside the range.
    static Currency fromDouble(double valeur);
    constexpr std::int64_t raw() const { return m_brut; }
    double toDouble() const { return static_cast<double>(m_brut) / 10000.0; }
    friend constexpr bool operator==(Currency a, Currency b) { return a.m_brut == b.m_brut; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_brut <=> b.m_brut; }

private:
    std::int64_t m_brut = 0;
};

// A VB Date: days since 30/12/1899, the time of day as the fraction.
struct DateVB
{
    double serie = 0;
    constexpr DateVB() = default;
    constexpr explicit DateVB(double s)
        : serie(s)
    {
    }
    friend constexpr bool operator==(DateVB a, DateVB b) { return a.serie == b.serie; }
    friend constexpr auto operator<=>(DateVB a, DateVB b) { return a.serie <=> b.serie; }
};

class Variant
{
public:
    Variant() = default; // Empty
    Variant(NullT)
        : m_kind(Kind::Null)
    {
    }
    Variant(bool b)
        : m_kind(Kind::Boolean)
        , m_entier(b ? -1 : 0)
    {
    }
    Variant(unsigned char o)
        : m_kind(Kind::Byte)
        , m_entier(o)
    {
    }
    Variant(short i)
        : m_kind(Kind::Integer)
        , m_entier(i)
    {
    }
    Variant(int l)
        : m_kind(Kind::Long)
        , m_entier(l)
    {
    }
    // Wider integers (SQLite's) stay Long when they fit, else become Double.
    Variant(long l)
        : Variant(static_cast<long long>(l))
    {
    }
    Variant(long long l);
    Variant(unsigned int l)
        : Variant(static_cast<long long>(l))
    {
    }
    Variant(float f)
        : m_kind(Kind::Single)
        , m_reel(f)
    {
    }
    Variant(double d)
        : m_kind(Kind::Double)
        , m_reel(d)
    {
    }
    Variant(Currency c)
        : m_kind(Kind::Currency)
        , m_entier(c.raw())
    {
    }
    Variant(DateVB d)
        : m_kind(Kind::Date)
        , m_reel(d.serie)
    {
    }
    Variant(const QString& s)
        : m_kind(Kind::String)
        , m_texte(s)
    {
    }
    Variant(QString&& s)
        : m_kind(Kind::String)
        , m_texte(std::move(s))
    {
    }
    Variant(const char* utf8)
        : m_kind(Kind::String)
        , m_texte(QString::fromUtf8(utf8))
    {
    }
    Variant(QLatin1StringView s)
        : m_kind(Kind::String)
        , m_texte(s)
    {
    }
    Variant(QChar c)
        : m_kind(Kind::String)
        , m_texte(c)
    {
    }
    explicit Variant(const QByteArray& octets)
        : m_kind(Kind::Bytes)
        , m_octets(octets)
    {
    }

    static Variant date(double serie) { return Variant(DateVB(serie)); }
    static Variant currency(double valeur) { return Variant(Currency::fromDouble(valeur)); }
    static Variant bytes(const QByteArray& octets) { return Variant(octets); }

    // Qt values, as the data engine and the controls hold them: an invalid or null QVariant
    // is Null; QDate/QDateTime/QTime become Date; QByteArray becomes Bytes.
    static Variant fromQVariant(const QVariant& v);
    QVariant toQVariant() const;

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isString() const { return m_kind == Kind::String; }
    // Boolean, Byte, Integer, Long, Single, Double, Currency (not Date, not String).
    bool isNumber() const;

    // The stored value, without conversion (meaningful for the matching kind only).
    std::int64_t entierBrut() const { return m_entier; }
    double reelBrut() const { return m_reel; }
    const QString& texteBrut() const { return m_texte; }
    const QByteArray& octetsBrut() const { return m_octets; }

    // VB's TypeName ("Empty", "Null", "Integer", "String"...).
    QString typeName() const;

private:
    Kind m_kind = Kind::Empty;
    std::int64_t m_entier = 0; // Boolean, Byte, Integer, Long, Currency (raw)
    double m_reel = 0; // Single, Double, Date
    QString m_texte;
    QByteArray m_octets;
};

// Coercions. Null raises 94 (except CVar), text that is not a number or a date raises 13,
// a value outside the target's range raises 6. Integer targets round half to even.
QString CStr(const Variant& v);
double CDbl(const Variant& v);
float CSng(const Variant& v);
std::int32_t CLng(const Variant& v);
std::int16_t CInt(const Variant& v);
std::uint8_t CByte(const Variant& v);
bool CBool(const Variant& v);
DateVB CDate(const Variant& v);
Currency CCur(const Variant& v);
inline Variant CVar(const Variant& v)
{
    return v;
}

// VarType, IsNull, IsEmpty as VB names them.
inline int VarType(const Variant& v)
{
    return static_cast<int>(v.kind());
}
inline bool IsNull(const Variant& v)
{
    return v.isNull();
}
inline bool IsEmpty(const Variant& v)
{
    return v.isEmpty();
}
inline QString TypeName(const Variant& v)
{
    return v.typeName();
}

} // namespace vb
