#include "print/modele.h"

#include "core/modbase.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"

#include <QtEndian>

namespace print {

namespace {

    class Ecrivain
    {
    public:
        void i8(int v) { m_o.append(char(quint8(v))); }
        void i16(int v)
        {
            const qint16 x = qToLittleEndian(qint16(v));
            m_o.append(reinterpret_cast<const char*>(&x), 2);
        }
        void i32(long v)
        {
            const qint32 x = qToLittleEndian(qint32(v));
            m_o.append(reinterpret_cast<const char*>(&x), 4);
        }
        void texte(const QString& t) { octets(codepage::toCp1252(t)); }
        void octets(const QByteArray& b)
        {
            i16(int(b.size()));
            m_o.append(b);
        }
        QByteArray m_o;
    };

} // namespace

QByteArray ReferenceControle(quint32 index)
{
    const quint16 bas = quint16(index & 0xFFFF);
    const quint16 haut = quint16(index >> 16);
    QByteArray r;
    r.append(char(bas >> 8)).append(char(bas & 0xFF)).append(char(haut >> 8)).append(char(haut & 0xFF));
    return r;
}

QByteArray DonneesModele(const ModeleEdition& m)
{
    Ecrivain e;
    const QByteArray script = codepage::toCp1252(m.script);
    e.i32(long(script.size()));
    e.m_o.append(script);
    // Page width, label mode, landscape, label width and height, gaps across and down, labels across.
    for (int v : { m.largeurPage, 0, 0, 0, 0, 0, 0, 1 })
        e.i16(v);
    e.i16(int(m.blocs.size()) - 1);
    for (const BlocModele& b : m.blocs) {
        e.texte(b.nom);
        e.texte(b.nomCourt);
        e.i16(b.haut);
        e.i16(b.hauteur);
        for (int i = 0; i < 4; ++i)
            e.i16(0); // bottom of page, breaks before and after, not printed
        QByteArray refs;
        for (int c : b.controles)
            refs += ReferenceControle(quint32(c));
        e.octets(refs);
        e.octets(QByteArray(b.controles.size(), ' '));
        e.i16(0);
    }
    e.i16(int(m.controles.size()) - 1);
    for (const ControleModele& c : m.controles) {
        e.i8(c.type);
        for (int v : { c.gauche, c.haut, c.droite, c.bas })
            e.i32(v);
        e.texte(c.libelle);
        e.texte(c.police);
        e.i8(c.italique ? 1 : 0);
        e.i8(c.taille);
        e.i8(c.gras ? 1 : 0);
        e.i8(0);
        e.i32(c.fond);
        e.i32(c.couleur);
        e.texte(c.format);
        e.texte(c.champ);
        e.i8(0); // rubric
        e.i16(c.cadrage);
        e.i8(0); // selection
        e.i8(c.largeurStylo);
        e.i16(0); // options
        e.texte(QString()); // picture file
        e.i8(0); // rubric's sub-index
        e.texte(c.source);
        e.texte(QString()); // bar code
        e.i8(0); // euro conversion
        e.i8(c.format == QLatin1String("{RTF}") ? 1 : 0);
    }
    return e.m_o;
}

int EnregistreModele(
    dao::Database& db, const QString& type, int numero, const QString& nom, const QByteArray& donnees)
{
    dao::Recordset rs
        = core::OuvreRecordsetTable(db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
    rs.setLockEdits(false);
    if (numero < 0) {
        const int plafond = -numero;
        numero = plafond;
        for (int n = 1; n <= plafond; ++n)
            if (!core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(type), vb::Variant(n) })) {
                numero = n;
                break;
            }
    }
    if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(type), vb::Variant(numero) }))
        rs.Edit();
    else {
        rs.AddNew();
        rs(QStringLiteral("TypParam")) = vb::Variant(type);
        rs(QStringLiteral("NumParam")) = vb::Variant(numero);
    }
    rs(QStringLiteral("NomParam"))
        = vb::Variant(nom.trimmed().isEmpty() ? QStringLiteral("<Sans Nom>") : nom);
    rs(QStringLiteral("Version")) = vb::Variant(QString::number(VersionModele));
    rs(QStringLiteral("Data")) = vb::Variant(donnees);
    rs(QStringLiteral("Modifiable")) = vb::Variant(true);
    const int statut = core::MajEnregistrement(rs);
    rs.Close();
    return statut == 0 ? numero : 0;
}

bool SupprimeModele(dao::Database& db, const QString& type, int numero)
{
    dao::Recordset rs
        = core::OuvreRecordsetTable(db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
    const bool trouve = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(type), vb::Variant(numero) });
    if (trouve) core::SupprimeEnregistrement(rs);
    rs.Close();
    return trouve;
}

} // namespace print
