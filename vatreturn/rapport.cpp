/*
 * Builds the French texts of failure reports and shows them in a one-button box. The two Signale
 * functions run inside the catch blocks of Operation and Nettoyage: MessageDe extracts the
 * message, a text function wraps it with the unit, line and subject, and Montre puts it on screen.
 * Whether the failure then goes further is decided by the two templates, not here.
 */
#include "vatreturn/rapport.h"

#include "core/servicesecran.h"
#include "platform/vb/erreur.h"

namespace vatreturn {

// The UTF-8 copy is made here so that what() can return a pointer without allocating; it stays
// valid as long as the exception object. m_message is declared first, so it is already filled when
// converted.
Exception::Exception(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

namespace rapport {

    QString Titre()
    {
        return QStringLiteral("Exception signalée par QorTVAxx.dll");
    }

    QString MessageDe(const std::exception& e)
    {
        if (const auto* notre = dynamic_cast<const Exception*>(&e)) return notre->message();
        if (const auto* vbe = dynamic_cast<const vb::Erreur*>(&e)) return vbe->description();
        if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("Mémoire insuffisante");
        return QString::fromUtf8(e.what());
    }

    namespace {
        // Joined piece by piece, so a % sign in a message is left as it is.
        QString Texte(const char* unite, int ligne, const QString& quoi, const QString& message)
        {
            return QStringLiteral("Une exception a eu lieu dans le fichier '") + QLatin1String(unite)
                + QStringLiteral("' à la ligne ") + QString::number(ligne) + QStringLiteral(".\n\n") + quoi
                + QStringLiteral("\n\nException: ") + message;
        }
    } // namespace

    QString TexteOperation(const char* unite, int ligne, const QString& operation, const QString& message)
    {
        return Texte(unite, ligne, QStringLiteral("L'opération [") + operation + QStringLiteral("] a échoué"), message);
    }

    QString TexteNettoyage(const char* unite, int ligne, const QString& objet, const QString& message)
    {
        return Texte(unite, ligne, QStringLiteral("Erreur durant la destruction de ") + objet, message);
    }

    void Montre(const QString& texte)
    {
        vb::BoiteMessage boite;
        boite.titre = Titre();
        boite.texte = texte;
        boite.icone = vb::IconeMessage::Aucune;
        boite.boutons = { QStringLiteral("OK") };
        boite.defaut = 0;
        boite.echap = 0;
        core::ecran().MontreMessage(boite);
    }

    void SignaleOperation(const char* unite, int ligne, const char* operation, const std::exception& e)
    {
        Montre(TexteOperation(unite, ligne, QLatin1String(operation), MessageDe(e)));
    }

    void SignaleNettoyage(const char* unite, int ligne, const char* objet, const std::exception& e)
    {
        Montre(TexteNettoyage(unite, ligne, QLatin1String(objet), MessageDe(e)));
    }

} // namespace rapport

} // namespace vatreturn
