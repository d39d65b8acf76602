#include "platform/spouleur/spouleur.h"

#include "platform/win/chemins.h"

#include <QFile>
#include <cups/cups.h>

namespace spouleur {

namespace {
    class FichierBrut : public ImprimanteBrute
    {
    public:
        explicit FichierBrut(const QString& chemin)
            : m_fichier(chemin)
        {
        }
        bool debutDocument(const QString&) override
        {
            return m_fichier.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        qint64 ecrit(const QByteArray& octets) override
        {
            if (!m_fichier.isOpen()) return 0;
            const qint64 n = m_fichier.write(octets);
            return n < 0 ? 0 : n;
        }
        bool finDocument() override
        {
            if (!m_fichier.isOpen()) return false;
            const bool ok = m_fichier.flush() && m_fichier.error() == QFileDevice::NoError;
            m_fichier.close();
            return ok;
        }
        void abandonne() override
        {
            if (m_fichier.isOpen()) m_fichier.close();
            m_fichier.remove();
        }

    private:
        QFile m_fichier;
    };

    class FileCups : public ImprimanteBrute
    {
    public:
        explicit FileCups(const QByteArray& file)
            : m_file(file)
        {
        }
        ~FileCups() override
        {
            if (m_travail > 0) abandonne();
        }
        bool debutDocument(const QString& nomDocument) override
        {
            const QByteArray nom = nomDocument.toUtf8();
            m_travail = cupsCreateJob(CUPS_HTTP_DEFAULT, m_file.constData(), nom.constData(), 0, nullptr);
            if (m_travail <= 0) return false;
            if (cupsStartDocument(CUPS_HTTP_DEFAULT, m_file.constData(), m_travail, nom.constData(), CUPS_FORMAT_RAW, 1)
                != HTTP_STATUS_CONTINUE) {
                abandonne();
                return false;
            }
            return true;
        }
        qint64 ecrit(const QByteArray& octets) override
        {
            if (m_travail <= 0) return 0;
            return cupsWriteRequestData(CUPS_HTTP_DEFAULT, octets.constData(), static_cast<size_t>(octets.size()))
                    == HTTP_STATUS_CONTINUE
                ? octets.size()
                : 0;
        }
        bool finDocument() override
        {
            if (m_travail <= 0) return false;
            const ipp_status_t etat = cupsFinishDocument(CUPS_HTTP_DEFAULT, m_file.constData());
            m_travail = 0;
            return etat <= IPP_STATUS_OK_EVENTS_COMPLETE;
        }
        void abandonne() override
        {
            if (m_travail <= 0) return;
            cupsCancelJob2(CUPS_HTTP_DEFAULT, m_file.constData(), m_travail, 0);
            m_travail = 0;
        }

    private:
        QByteArray m_file;
        int m_travail = 0;
    };
} // namespace

std::unique_ptr<ImprimanteBrute> OuvreImprimanteBrute(const QString& nom)
{
    QString n = nom.trimmed();
    const QLatin1String prefixe(PrefixeFichier);
    if (n.startsWith(prefixe, Qt::CaseInsensitive)) {
        const QString chemin = n.mid(prefixe.size());
        if (chemin.isEmpty()) return nullptr;
        return std::make_unique<FichierBrut>(win::cheminLinux(chemin));
    }
    if (n.endsWith(QLatin1Char(':'))) n.chop(1);
    if (n.isEmpty()) return nullptr;
    const QByteArray file = n.toUtf8();
    cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, file.constData(), nullptr);
    if (!destination) return nullptr;
    cupsFreeDests(1, destination);
    return std::make_unique<FileCups>(file);
}

} // namespace spouleur
