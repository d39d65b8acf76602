#pragma once
// The VAT return library's one way of reporting a failure. Every operation that does work runs its
// body under a handler of its own (`Operation`): a failure of the library's kind (any exception
// carrying a message: ours, the platform's vb::Erreur, a standard one) is shown in a box titled
// "Exception signalée par QorTVAxx.dll" naming the source unit, the handler's line and the
// operation, then raised again unchanged, so one failure shows one box per operation it leaves,
// the innermost first. Destroying an owned object runs under `Nettoyage`: the box says what could
// not be destroyed and the failure goes no further.
//
//     return rapport::Operation(rapport::UniteCalcul, "TCalculTVA::FillRubriques", __LINE__, [&] { ... });
// The line is the one the report quotes: where the operation's handler stands.

#include <QString>

#include <exception>

namespace vatreturn {

// The library's own failure: a French message.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

namespace rapport {

    // The source units the reports name.
    inline constexpr const char* UniteConstantes = "qorTVAConstantes";
    inline constexpr const char* UniteCalcul = "TCalculTVA"; // also the members of TItemRubrique
    inline constexpr const char* UniteControle = "TControleTVA";
    inline constexpr const char* UniteInterface = "InterfaceTVA";
    inline constexpr const char* UniteImpression = "FicheImpression";

    // The title of every box of the library.
    QString Titre();

    // The message a failure carries (the description of a vb::Erreur, the text of ours).
    QString MessageDe(const std::exception& e);

    // The texts of the two reports.
    QString TexteOperation(const char* unite, int ligne, const QString& operation, const QString& message);
    QString TexteNettoyage(const char* unite, int ligne, const QString& objet, const QString& message);

    // Shows a report through the process's screen (core::ecran()): one OK button, no icon.
    void Montre(const QString& texte);

    void SignaleOperation(const char* unite, int ligne, const char* operation, const std::exception& e);
    void SignaleNettoyage(const char* unite, int ligne, const char* objet, const std::exception& e);

    // Runs `corps`; a failure is reported under `operation` and raised again.
    template <class F>
    decltype(auto) Operation(const char* unite, const char* operation, int ligne, F&& corps)
    {
        try {
            return corps();
        } catch (const std::exception& e) {
            SignaleOperation(unite, ligne, operation, e);
            throw;
        }
    }

    // Runs the destruction `corps`; a failure is reported and goes no further.
    template <class F>
    void Nettoyage(const char* unite, const char* objet, int ligne, F&& corps) noexcept
    {
        try {
            corps();
        } catch (const std::exception& e) {
            try {
                SignaleNettoyage(unite, ligne, objet, e);
            } catch (...) {
            }
        }
    }

} // namespace rapport

} // namespace vatreturn
