/*
 * Converts values to the text and codes that an ECX file carries, and escapes text for the HTML
 * previews. The functions are independent and keep no state. Those taking a Variant first turn
 * Null and Empty into an empty text, so a missing value never reaches the VB conversions. The
 * account options are driven by a table that pairs each flag with its bit.
 */
#include "exchange/formesecx.h"

#include "platform/codepage/codepage.h"
#include "platform/jetsql/fonctions.h"
#include "platform/vb/dates.h"

#include <QDate>
#include <cstdio>

namespace exchange {

namespace {
    bool manque(const vb::Variant& v) { return v.isNull() || v.isEmpty(); }
} // namespace

QString DateECX(const vb::Variant& v)
{
    if (manque(v)) return {};
    const QDate d = vb::versQDate(vb::CDate(v));
    char t[16];
    const int n = std::snprintf(t, sizeof t, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(t, n);
}

QString NombreECX(const vb::Variant& v)
{
    if (manque(v)) return {};
    // A single-precision value has the digits it was given ("19.6"), not those of its binary form.
    if (v.kind() == vb::Kind::Single) return jetsql::texteStr(QString::number(float(vb::CDbl(v))).toDouble());
    return jetsql::texteStr(vb::CDbl(v));
}

QString EntierECX(const vb::Variant& v)
{
    if (manque(v)) return {};
    return QString::number(vb::CLng(v));
}

QString TexteECX(const vb::Variant& v)
{
    if (manque(v)) return {};
    return vb::CStr(v);
}

QString CoursECX(double cours, QChar separateur)
{
    const std::int64_t brut = vb::Currency::fromDouble(cours).raw();
    const std::int64_t absolu = brut < 0 ? -brut : brut;
    // The raw value counts ten-thousandths: 6.5596 is 65596, split into 6 and "5596". 1.5 gives
    // "5000", cut to "5", and a whole rate loses all its decimals and the separator. The sign is
    // added last because the whole part of -0.5 is 0 and could not carry it.
    QString t = QString::number(absolu / 10000);
    QString decimales = QStringLiteral("%1").arg(absolu % 10000, 4, 10, QLatin1Char('0'));
    while (decimales.endsWith(u'0'))
        decimales.chop(1);
    if (!decimales.isEmpty()) t += separateur + decimales;
    return brut < 0 ? u'-' + t : t;
}

QString CategorieAV(const QString& typeTva)
{
    if (typeTva.isEmpty()) return {};
    if (typeTva == QLatin1String("F")) return QStringLiteral("0");
    if (typeTva == QLatin1String("I")) return QStringLiteral("2");
    if (typeTva == QLatin1String("E")) return QStringLiteral("4");
    return QStringLiteral("5");
}

int EtatECX(int etat, bool report)
{
    if (etat == 1) return 0;
    if (etat == 0) return 1;
    return report ? 8 : 0;
}

// The values must stay distinct powers of two, since they are added: FlCEch and FlCLet give 5.
// Bits 512 and 1024 are not produced.
const std::array<BitOption, 11> kBitsOptions { { { 1, "FlCEch" }, { 2, "FlSEch" }, { 4, "FlCLet" },
    { 8, "FlSLet" }, { 16, "FlCAna" }, { 32, "FlSAna" }, { 64, "FlCCum" }, { 128, "FlSGelD" },
    { 256, "FlSGelC" }, { 2048, "FlCEnc" }, { 4096, "FlSQte" } } };

int OptionsECX(const std::function<bool(const QString& champ)>& drapeau)
{
    int options = 0;
    for (const BitOption& b : kBitsOptions)
        if (drapeau(QLatin1String(b.champ))) options += b.valeur;
    return options;
}

QString EchappeXML(const QString& texte)
{
    QString s = texte;
    // The ampersand goes first; replaced later, it would also alter the entities just written,
    // turning "&lt;" into "&amp;lt;".
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'"', QLatin1String("&quot;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        const QByteArray b = codepage::toCp1252(QString(c));
        const int code = b.size() == 1 ? static_cast<unsigned char>(b[0]) : 0;
        // Characters below 160 stay as they are, including the euro sign (128), as does a
        // character whose conversion does not give exactly one byte.
        if (code >= 160)
            r += QStringLiteral("&#%1;").arg(code);
        else
            r += c;
    }
    return r;
}

} // namespace exchange
