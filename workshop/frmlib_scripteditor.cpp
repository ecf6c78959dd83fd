// The workshop editor txtEdit as the script language reaches it: GETCODE(,
// GETSELSTART(, PUTCODE, SETSELSTART and SCRIPTFILE.
#include <workshop/frmlib.h>

#include <script/scripteditor.h>

namespace workshop {

namespace {

class LibraryEditor : public script::ScriptEditor {
public:
    explicit LibraryEditor(frmLib &window) : m_window(window) {}

    QString text() const override { return m_window.txtEdit.Text(); }
    void setText(const QString &text) override { m_window.txtEdit.setText(text); }
    int selStart() const override { return m_window.txtEdit.SelStart(); }
    void select(int start, int length) override
    {
        m_window.txtEdit.setSelStart(start);
        m_window.txtEdit.setSelLength(length);
    }
    void setScriptFile(const QString &path) override { m_window.setScriptFile(path); }

private:
    frmLib &m_window;
};

} // namespace

std::unique_ptr<script::ScriptEditor> makeScriptEditor(frmLib &window)
{
    return std::make_unique<LibraryEditor>(window);
}

void frmLib::setScriptFile(const QString &path)
{
    sFilePath = path;
    nEditStart = 1;
    nEditLen = -1;
}

} // namespace workshop
