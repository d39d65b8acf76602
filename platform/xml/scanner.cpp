#include "platform/xml/scanner.h"

#include "platform/xml/interne.h"

#include <libxml/xmlreader.h>

#include <QFile>

#include <utility>
#include <vector>

namespace qorxml {

namespace {
}

struct Scanner::Attributs
{
    std::vector<std::pair<QString, QString>> liste;

    const QString* cherche(const QString& nom) const
    {
        for (const auto& [n, v] : liste) {
            if (n == nom) return &v;
        }
        return nullptr;
    }
};

Scanner::Scanner(ScannerEvents* host)
    : m_hote(host)
    , m_attributs(std::make_unique<Attributs>())
{
}

Scanner::~Scanner() = default;

namespace {

    struct Lecteur
    {
        xmlTextReaderPtr r;
        ~Lecteur() { xmlFreeTextReader(r); }
    };

    QString nomCourant(xmlTextReaderPtr r)
    {
        return interne::qs(xmlTextReaderConstName(r));
    }

} // namespace

void Scanner::Execute()
{
    ExecuteBuffer(interne::litFichier(m_fichier, interne::kSource));
}

void Scanner::ExecuteBuffer(const QByteArray& octets)
{
    interne::CaptureErreurs capture;
    Lecteur lecteur { xmlReaderForMemory(octets.constData(), static_cast<int>(octets.size()),
        QFile::encodeName(m_fichier).constData(), nullptr, XML_PARSE_NONET) };
    if (!lecteur.r)
        interne::leveErreurXML(
            QStringLiteral("Le fichier %1 ne peut pas être lu").arg(m_fichier), interne::kSource);
    ScannerEvents rien;
    ScannerEvents& hote = m_hote ? *m_hote : rien;
    // An attribute's value is read with its entity references expanded: bound them over the file.
    const qint64 plafond = interne::plafondEntites(octets.size());
    interne::TailleEntites tailles(plafond);
    qint64 developpe = 0;

    int etat;
    while ((etat = xmlTextReaderRead(lecteur.r)) == 1) {
        switch (xmlTextReaderNodeType(lecteur.r)) {
        case XML_READER_TYPE_ELEMENT: {
            const QString nom = nomCourant(lecteur.r);
            const bool vide = xmlTextReaderIsEmptyElement(lecteur.r) == 1;
            m_attributs->liste.clear();
            while (xmlTextReaderMoveToNextAttribute(lecteur.r) == 1) {
                developpe += tailles.liste(xmlTextReaderCurrentNode(lecteur.r)->children);
                if (developpe > plafond)
                    interne::leveEntitesTropGrandes(m_fichier, plafond, interne::kSource);
                m_attributs->liste.emplace_back(
                    nomCourant(lecteur.r), interne::qs(xmlTextReaderConstValue(lecteur.r)));
            }
            xmlTextReaderMoveToElement(lecteur.r);
            if (vide)
                hote.EmptyTag(nom);
            else
                hote.StartTag(nom);
            m_attributs->liste.clear();
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            hote.EndTag(nomCourant(lecteur.r));
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
            hote.Content(interne::qs(xmlTextReaderConstValue(lecteur.r)));
            break;
        default:
            break;
        }
    }
    m_attributs->liste.clear();
    if (etat < 0) {
        QString detail = capture.texte();
        if (detail.isEmpty()) detail = QStringLiteral("document vide");
        interne::leveErreurXML(
            QStringLiteral("Le fichier XML %1 ne peut pas être lu : %2").arg(m_fichier, detail),
            interne::kSource);
    }
}

QString Scanner::GetAttribute(const QString& name, const QString& defaultValue) const
{
    const QString* v = m_attributs->cherche(name);
    return v ? *v : defaultValue;
}

vb::Variant Scanner::GetAttributeValue(const QString& name) const
{
    const QString* v = m_attributs->cherche(name);
    return v ? vb::Variant(*v) : vb::Variant();
}

bool Scanner::HasAttribute(const QString& name) const
{
    return m_attributs->cherche(name) != nullptr;
}

int Scanner::AttributeCount() const
{
    return static_cast<int>(m_attributs->liste.size());
}

} // namespace qorxml
