#pragma once
// An entry field of a window as the address and civility helpers see it (accounts::ChampSaisi).

#include "accounts/champsaisi.h"
#include "platform/qorctl/stdsais.h"

namespace accounts {

class ChampStdSais : public ChampSaisi
{
public:
    explicit ChampStdSais(qorctl::StdSais& s)
        : m_s(s)
    {
    }
    QString Text() const override { return m_s.Text(); }
    void setText(const QString& texte) override { m_s.Text(texte); }
    QString ValeurGotFocus() const override { return m_s.ValeurGotFocus(); }
    void Selectionne(int debut) override
    {
        m_s.SelStart(debut);
        m_s.SelLength(static_cast<int>(m_s.Text().size()) - debut);
    }

private:
    qorctl::StdSais& m_s;
};

} // namespace accounts
