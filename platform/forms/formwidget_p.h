#pragma once
// The top-level window of a loaded form: a menu bar over a client area. It passes window
// events (activation, size, close, keys and mouse on the form itself) to its Form.

#include <QPointer>
#include <QWidget>

class QMenuBar;

namespace forms {

class Form;

// The client area: shows what the form's code drew, after Form_Paint.
class ClientWidget : public QWidget {
public:
    ClientWidget(Form &form, QWidget *parent) : QWidget(parent), m_form(&form) {}
    void detachForm() { m_form = nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Form *m_form;
};

class FormWidget : public QWidget {
public:
    explicit FormWidget(Form &form);
    QWidget *client() const { return m_client; }
    QMenuBar *menuBar() const { return m_menuBar; }
    // Menu bar height in pixels when it shows, else 0.
    int menuHeight() const;
    void layoutClient();
    void detachForm()
    {
        m_form = nullptr;
        m_client->detachForm();
    }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool live() const;
    Form *m_form;
    ClientWidget *m_client;
    QMenuBar *m_menuBar;
};

} // namespace forms
