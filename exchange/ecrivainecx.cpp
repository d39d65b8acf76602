#include "exchange/ecrivainecx.h"

#include <QFile>
#include <QHash>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

namespace exchange {

namespace {

    xmlTextWriterPtr w(void* p) { return static_cast<xmlTextWriterPtr>(p); }

    const xmlChar* x(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

    // The name in UTF-8 when it is an XML name without prefix, else null. A document has few
    // names: each is checked and converted once.
    const QByteArray* nomXml(const QString& nom)
    {
        static thread_local QHash<QString, QByteArray> valides;
        if (auto it = valides.constFind(nom); it != valides.constEnd()) return &*it;
        if (nom.isEmpty() || nom.size() > 256 || nom.contains(u':')) return nullptr;
        const QByteArray b = nom.toUtf8();
        if (xmlValidateNameValue(x(b)) == 0) return nullptr;
        if (valides.size() >= 1024) valides.clear();
        return &*valides.insert(nom, b);
    }

} // namespace

EcrivainECX::~EcrivainECX()
{
    if (ouvert()) abandonne();
}

bool EcrivainECX::echec(const QString& raison)
{
    m_erreur = raison;
    return false;
}

bool EcrivainECX::ouvre(const QString& chemin, const char* racine)
{
    if (ouvert()) abandonne();
    m_erreur.clear();
    m_ouverts.clear();
    m_baliseOuverte = false;
    m_chemin = chemin;
    const QByteArray c = QFile::encodeName(chemin);
    xmlTextWriterPtr e = xmlNewTextWriterFilename(c.constData(), 0);
    if (!e) return echec(QStringLiteral("Impossible de créer le fichier %1.").arg(chemin));
    m_ecrivain = e;
    xmlTextWriterSetIndent(e, 1);
    xmlTextWriterSetIndentString(e, reinterpret_cast<const xmlChar*>("\t"));
    if (xmlTextWriterStartDocument(e, "1.0", "windows-1252", nullptr) < 0
        || xmlTextWriterStartElement(e, reinterpret_cast<const xmlChar*>(racine)) < 0) {
        abandonne();
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(chemin));
    }
    return true;
}

bool EcrivainECX::commence(const QString& element)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    const QByteArray* nom = nomXml(element);
    if (!nom) return echec(QStringLiteral("Nom d'élément incorrect : %1").arg(element));
    if (xmlTextWriterStartElement(w(m_ecrivain), x(*nom)) < 0)
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
    m_ouverts.append(element);
    m_baliseOuverte = true;
    return true;
}

bool EcrivainECX::attribut(const QString& nom, const QString& valeur)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    if (!m_baliseOuverte) return echec(QStringLiteral("Aucune balise ouverte pour l'attribut %1.").arg(nom));
    const QByteArray* n = nomXml(nom);
    if (!n) return echec(QStringLiteral("Nom d'attribut incorrect : %1").arg(nom));
    if (xmlTextWriterWriteAttribute(w(m_ecrivain), x(*n), x(valeur.toUtf8())) < 0)
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
    return true;
}

bool EcrivainECX::termine(const QString& element)
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    const qsizetype i = m_ouverts.lastIndexOf(element);
    if (i < 0) return true;
    while (m_ouverts.size() > i) {
        if (xmlTextWriterEndElement(w(m_ecrivain)) < 0)
            return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
        m_ouverts.removeLast();
    }
    m_baliseOuverte = false;
    return true;
}

bool EcrivainECX::ferme()
{
    if (!ouvert()) return echec(QStringLiteral("Aucun document ouvert."));
    xmlTextWriterPtr e = w(m_ecrivain);
    // Closes the open elements, the document element, then the file.
    const bool fait = xmlTextWriterEndDocument(e) >= 0 && xmlTextWriterFlush(e) >= 0;
    xmlFreeTextWriter(e);
    m_ecrivain = nullptr;
    m_ouverts.clear();
    m_baliseOuverte = false;
    if (!fait) {
        QFile::remove(m_chemin);
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_chemin));
    }
    return true;
}

void EcrivainECX::abandonne()
{
    if (m_ecrivain) xmlFreeTextWriter(w(m_ecrivain));
    m_ecrivain = nullptr;
    m_ouverts.clear();
    m_baliseOuverte = false;
    if (!m_chemin.isEmpty()) QFile::remove(m_chemin);
}

} // namespace exchange
