#pragma once
// Where the print of the return window meets the return checks (TControleTVA) and the print
// dialog: the one place the window calls them. The checks run before a whole-document print of a
// return that is not final; the dialog then prints the pages.

#include <QString>

#include <memory>

namespace vatreturn {

class TCalculTVA;
class TControleTVA;
class TfrmInterfaceTVA;

class ControleImpression
{
public:
    explicit ControleImpression(TCalculTVA& calcul);
    ~ControleImpression();
    ControleImpression(const ControleImpression&) = delete;
    ControleImpression& operator=(const ControleImpression&) = delete;

    // True when the return passes; otherwise `message` says what fails first.
    bool ControleTVA(QString& message, bool annexe);

private:
    std::unique_ptr<TControleTVA> m_controle;
};

// The print dialog over the window, for the whole document or the page shown, the official
// approval kept or not.
void OuvreImpression(TfrmInterfaceTVA& fenetre, bool document, bool agree);

} // namespace vatreturn
