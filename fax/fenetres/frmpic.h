#pragma once
// frmPic, "Visionneuse": the pages of a fax as they were captured, one at a time, scaled to the
// window (Page Down and Page Up go through them). Each request of the manager opens a viewer of
// its own. Only pictures of the data folder's "FIC\" are read, within the size of a fax.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "print/pcx.h"

namespace fax {

class frmPic : public forms::Form
{
public:
    frmPic();

    forms::Label Mess { this, QStringLiteral("Mess") };
    forms::Image PicImage { this, QStringLiteral("PicImage") };

    // Shows the picture of that path (a name ending ".PCX" in any case); any other path leaves
    // the viewer empty.
    void AffPicture(const QString& PicPath);

    int pages() const { return m_pages; }
    int page() const { return m_page; }
    // The page shown, as a picture of the fax (empty when none).
    const print::ImageMono& pageMontree() const { return m_montree; }
    void montrePage(int page);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    print::ImageMono m_image;
    print::ImageMono m_montree;
    int m_pages = 0;
    int m_page = 0;
};

// The pictures of the fax pages a PCX file of "FIC\" holds; false with the reason in French when
// the file lies elsewhere, is larger than 10 MB or than ten fax pages, or is not a fax picture.
bool LitImageFax(const QString& cheminLinux, print::ImageMono& image, QString& raison);

} // namespace fax
