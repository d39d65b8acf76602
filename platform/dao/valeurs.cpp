// Values between the business code's Variants and SQLite's storage, by Jet field type.

#include "platform/dao/erreurs.h"
#include "platform/dao/interne.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace dao::detail {

Curseur::~Curseur()
{
    if (m_s) {
        sqlite3_reset(m_s);
        if (!m_garderLiaisons) sqlite3_clear_bindings(m_s);
    }
}

void lie(sqlite3_stmt* s, int i, const vb::Variant& v)
{
    using vb::Kind;
    switch (v.kind()) {
    case Kind::Empty:
    case Kind::Null:
        sqlite3_bind_null(s, i);
        break;
    case Kind::Boolean:
    case Kind::Byte:
    case Kind::Integer:
    case Kind::Long:
        sqlite3_bind_int64(s, i, v.entierBrut());
        break;
    case Kind::Currency:
        sqlite3_bind_double(s, i, static_cast<double>(v.entierBrut()) / 10000.0);
        break;
    case Kind::Single:
    case Kind::Double:
    case Kind::Date:
        sqlite3_bind_double(s, i, v.reelBrut());
        break;
    case Kind::String: {
        // SQLite copies the text: a short one is encoded on the stack, with no allocation.
        const QString& t = v.texteBrut();
        constexpr qsizetype Court = 128;
        if (t.size() <= Court) {
            char tampon[3 * Court];
            QStringEncoder utf8(QStringEncoder::Utf8);
            const char* fin = utf8.appendToBuffer(tampon, t);
            sqlite3_bind_text(s, i, tampon, static_cast<int>(fin - tampon), SQLITE_TRANSIENT);
        } else {
            const QByteArray u = t.toUtf8();
            sqlite3_bind_text(s, i, u.constData(), u.size(), SQLITE_TRANSIENT);
        }
        break;
    }
    case Kind::Bytes:
        sqlite3_bind_blob(s, i, v.octetsBrut().constData(), v.octetsBrut().size(), SQLITE_TRANSIENT);
        break;
    }
}

namespace {

    QString texteDe(sqlite3_value* v)
    {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }

} // namespace

vb::Variant lit(sqlite3_stmt* s, int col, int type)
{
    // One look-up of the column, then the value's own accessors: this runs for every
    // column of every row read.
    sqlite3_value* v = sqlite3_column_value(s, col);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return vb::Variant(vb::Null);
    case SQLITE_INTEGER:
        if (typeTexte(type)) break; // a number stored in a text column reads back as its text
        {
            const std::int64_t i = sqlite3_value_int64(v);
            return depuisNombre(i, static_cast<double>(i), true, type);
        }
    case SQLITE_FLOAT:
        if (typeTexte(type)) break;
        {
            const double d = sqlite3_value_double(v);
            return depuisNombre(entierDeReel(d), d, false, type);
        }
    case SQLITE_BLOB:
        if (typeTexte(type)) break;
        {
            const void* p = sqlite3_value_blob(v);
            return vb::Variant::bytes(QByteArray(static_cast<const char*>(p), sqlite3_value_bytes(v)));
        }
    default:
        break;
    }
    return vb::Variant(texteDe(v));
}

vb::Variant convertitPourChamp(const vb::Variant& v, const ChampMeta& c)
{
    return convertitPourChamp(v, c.type, c.taille);
}

vb::Variant convertitPourChamp(const vb::Variant& v, int type, int taille)
{
    if (v.isNull() || v.isEmpty()) return vb::Variant(vb::Null);
    try {
        switch (type) {
        case dbBoolean:
            return vb::Variant(vb::CBool(v));
        case dbByte:
            return vb::Variant(static_cast<unsigned char>(vb::CByte(v)));
        case dbInteger:
            return vb::Variant(static_cast<short>(vb::CInt(v)));
        case dbLong:
            return vb::Variant(static_cast<int>(vb::CLng(v)));
        case dbBigInt:
            return vb::Variant(static_cast<long long>(std::llround(vb::CDbl(v))));
        case dbCurrency:
            return vb::Variant(vb::CCur(v));
        case dbSingle:
            return vb::Variant(vb::CSng(v));
        case dbDouble:
        case dbDecimal:
            return vb::Variant(vb::CDbl(v));
        case dbDate:
            return vb::Variant(vb::CDate(v));
        case dbText: {
            QString t = vb::CStr(v);
            if (taille > 0 && t.size() > taille) leveJet(3163);
            return vb::Variant(std::move(t));
        }
        case dbMemo:
        case dbGUID:
            return vb::Variant(vb::CStr(v));
        case dbBinary:
        case dbLongBinary:
            if (v.kind() == vb::Kind::Bytes) return v;
            return vb::Variant::bytes(vb::CStr(v).toUtf8());
        default:
            return v;
        }
    } catch (const vb::Erreur& e) {
        if (e.numero() == 13) leveJet(3421);
        throw;
    }
}

vb::Variant evalueDefaut(const QString& expression, int type)
{
    QString e = expression.trimmed();
    if (e.startsWith(QLatin1Char('='))) e = e.mid(1).trimmed();
    if (e.isEmpty()) return {};
    vb::Variant v;
    if (e.size() >= 2 && (e.front() == QLatin1Char('"') || e.front() == QLatin1Char('\''))
        && e.back() == e.front()) {
        const QString q(e.front());
        v = vb::Variant(e.mid(1, e.size() - 2).replace(q + q, q));
    } else if (e.size() >= 2 && e.front() == QLatin1Char('#') && e.back() == QLatin1Char('#')) {
        // Jet's literal: month first.
        static const QRegularExpression re(
            QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
        const auto m = re.match(e.mid(1, e.size() - 2).trimmed());
        if (!m.hasMatch()) return {};
        double serie
            = vb::DateSerial(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()).serie;
        if (!m.captured(4).isEmpty())
            serie += (m.captured(4).toInt() * 3600 + m.captured(5).toInt() * 60 + m.captured(6).toInt())
                / 86400.0;
        v = vb::Variant::date(serie);
    } else if (e.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || e.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0
        || e.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0) {
        v = vb::Variant(true);
    } else if (e.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || e.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0
        || e.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0) {
        v = vb::Variant(false);
    } else {
        bool ok = false;
        const double d = e.toDouble(&ok);
        if (!ok) return {};
        v = vb::Variant(d);
    }
    try {
        ChampMeta c;
        c.type = type;
        return convertitPourChamp(v, c);
    } catch (const vb::Erreur&) {
        return {};
    }
}

QString texteColonne(sqlite3_stmt* s, int col)
{
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

QString quoteNom(const QString& nom)
{
    QString r = nom;
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

namespace {

    QString litteralSql(const vb::Variant& v)
    {
        using vb::Kind;
        switch (v.kind()) {
        case Kind::String:
            return jetsql::sqlTexte(v.texteBrut());
        case Kind::Boolean:
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Long:
            return QString::number(v.entierBrut());
        case Kind::Currency:
            return QString::number(static_cast<double>(v.entierBrut()) / 10000.0, 'g', 17);
        case Kind::Single:
        case Kind::Double:
        case Kind::Date:
            return QString::number(v.reelBrut(), 'g', 17);
        default:
            return {};
        }
    }

} // namespace

QString declarationColonne(const ChampMeta& c, bool clePrimaireRowid)
{
    QString d = quoteNom(c.nom) + QLatin1Char(' ');
    switch (c.type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbBigInt:
        if (c.compteur() && clePrimaireRowid) return d + QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        d += QStringLiteral("INTEGER");
        break;
    case dbCurrency:
    case dbSingle:
    case dbDouble:
    case dbDate:
    case dbDecimal:
        d += QStringLiteral("REAL");
        break;
    case dbText:
    case dbMemo:
        d += QStringLiteral("TEXT COLLATE JET");
        break;
    case dbGUID:
        d += QStringLiteral("TEXT");
        break;
    default:
        d += QStringLiteral("BLOB");
        break;
    }
    if (c.requis && !c.compteur()) d += QStringLiteral(" NOT NULL");
    const QString lit = litteralSql(evalueDefaut(c.defaut, c.type));
    if (!lit.isEmpty()) d += QStringLiteral(" DEFAULT ") + lit;
    return d;
}

} // namespace dao::detail
