#pragma once
// The run-time error of the business code: raised where VB raises one, trapped where a
// routine has its error handler (see docs/ARCHITECTURE.md, "Errors").

#include <QByteArray>
#include <QString>
#include <exception>

namespace vb {

class Erreur : public std::exception
{
public:
    // Without a description, the standard French text of the number is used.
    explicit Erreur(int numero, QString description = {}, QString source = {});

    int numero() const noexcept { return m_numero; }
    const QString& description() const noexcept { return m_description; }
    const QString& source() const noexcept { return m_source; }
    const char* what() const noexcept override { return m_what.constData(); }

    // The French text VB gives for a run-time error number ("Erreur définie par
    // l'application ou par l'objet" when it has none).
    static QString descriptionStandard(int numero);

private:
    int m_numero;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

[[noreturn]] void leveErreur(int numero, const QString& description = {}, const QString& source = {});

} // namespace vb
