#pragma once

// A device over bytes in memory that keeps the largest read asked of it: a reader that asks for
// more than the bytes it was given reserves that much memory before it learns how little is there.

#include <QBuffer>
#include <algorithm>

namespace vztest {

class LectureEspionnee : public QBuffer
{
public:
    explicit LectureEspionnee(const QByteArray& contenu)
    {
        setData(contenu);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 plusGrandeDemande() const { return m_plusGrande; }

protected:
    qint64 readData(char* data, qint64 taille) override
    {
        m_plusGrande = std::max(m_plusGrande, taille);
        return QBuffer::readData(data, taille);
    }

private:
    qint64 m_plusGrande = 0;
};

} // namespace vztest
