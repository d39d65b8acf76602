#include "platform/spouleur/spouleur.h"

#include "platform/win/chemins.h"

#include <QFile>
#include <QLibrary>
#include <type_traits>
#include <cups/cups.h>

namespace spouleur {

namespace {
    // The CUPS library and the dozen it pulls in (TLS, Kerberos, Avahi, D-Bus) are loaded on
    // the first opening of a system queue, not when every process of ours starts: most of them
    // never print to a queue.
    struct Cups
    {
        decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
        decltype(&::cupsFreeDests) freeDests = nullptr;
        decltype(&::cupsCreateJob) createJob = nullptr;
        decltype(&::cupsStartDocument) startDocument = nullptr;
        decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
        decltype(&::cupsFinishDocument) finishDocument = nullptr;
        decltype(&::cupsCancelJob2) cancelJob2 = nullptr;

        bool complet() const
        {
            return getNamedDest && freeDests && createJob && startDocument && writeRequestData
                && finishDocument && cancelJob2;
        }
    };

    // Null when the library or one of its functions is missing: no queue of the system opens.
    const Cups* cups()
    {
        static const Cups* const charge = [] () -> const Cups* {
            static QLibrary bibliotheque(QStringLiteral("cups"), 2);
            if (!bibliotheque.load()) return nullptr;
            static Cups c;
            const auto lie = [] (auto& fonction, const char* nom) {
                fonction = reinterpret_cast<std::remove_reference_t<decltype(fonction)>>(bibliotheque.resolve(nom));
            };
            lie(c.getNamedDest, "cupsGetNamedDest");
            lie(c.freeDests, "cupsFreeDests");
            lie(c.createJob, "cupsCreateJob");
            lie(c.startDocument, "cupsStartDocument");
            lie(c.writeRequestData, "cupsWriteRequestData");
            lie(c.finishDocument, "cupsFinishDocument");
            lie(c.cancelJob2, "cupsCancelJob2");
            return c.complet() ? &c : nullptr;
        }();
        return charge;
    }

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
        FileCups(const Cups& cups, const QByteArray& file)
            : m_cups(cups)
            , m_file(file)
        {
        }
        ~FileCups() override
        {
            if (m_travail > 0) abandonne();
        }
        bool debutDocument(const QString& nomDocument) override
        {
            const QByteArray nom = nomDocument.toUtf8();
            m_travail = m_cups.createJob(CUPS_HTTP_DEFAULT, m_file.constData(), nom.constData(), 0, nullptr);
            if (m_travail <= 0) return false;
            if (m_cups.startDocument(CUPS_HTTP_DEFAULT, m_file.constData(), m_travail, nom.constData(), CUPS_FORMAT_RAW, 1)
                != HTTP_STATUS_CONTINUE) {
                abandonne();
                return false;
            }
            return true;
        }
        qint64 ecrit(const QByteArray& octets) override
        {
            if (m_travail <= 0) return 0;
            return m_cups.writeRequestData(CUPS_HTTP_DEFAULT, octets.constData(), static_cast<size_t>(octets.size()))
                    == HTTP_STATUS_CONTINUE
                ? octets.size()
                : 0;
        }
        bool finDocument() override
        {
            if (m_travail <= 0) return false;
            const ipp_status_t etat = m_cups.finishDocument(CUPS_HTTP_DEFAULT, m_file.constData());
            m_travail = 0;
            return etat <= IPP_STATUS_OK_EVENTS_COMPLETE;
        }
        void abandonne() override
        {
            if (m_travail <= 0) return;
            m_cups.cancelJob2(CUPS_HTTP_DEFAULT, m_file.constData(), m_travail, 0);
            m_travail = 0;
        }

    private:
        const Cups& m_cups;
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
    const Cups* c = cups();
    if (!c) return nullptr;
    const QByteArray file = n.toUtf8();
    cups_dest_t* destination = c->getNamedDest(CUPS_HTTP_DEFAULT, file.constData(), nullptr);
    if (!destination) return nullptr;
    c->freeDests(1, destination);
    return std::make_unique<FileCups>(*c, file);
}

} // namespace spouleur
