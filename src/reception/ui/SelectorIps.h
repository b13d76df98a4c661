#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;

namespace norvane {

class Database;

namespace ui {

// The institution picker of the reception windows: cmbIPS(0) the names,
// cmbIPS(1) the codes at the same positions, item 0 empty in both. A pick in
// either moves the other to the same position.
class SelectorIps : public QObject
{
    Q_OBJECT
public:
    SelectorIps(QComboBox *nombres, QComboBox *codigos, QObject *parent = nullptr);

    // CargaIPS: fills both in one pass. No institution: the message
    // "No Existen IPS's o ESE's Creadas con Nivel Mayor a 1" (critical, titled
    // with the window's caption) and the name list stays disabled. A database
    // failure is reported and leaves both lists with the empty item only.
    void CargaIPS(const Database &db, const QString &titulo);

    // The chosen position (that of the name list); below 1 means none.
    int posicion() const;
    // The code at the chosen position; empty when none is chosen.
    QString codigo() const;
    void seleccionar(int posicion);

    // Enter in either list runs this (the window decides when it counts).
    void alPresionarEnter(std::function<void()> accion) { m_enter = std::move(accion); }

    QComboBox *nombres() const { return m_nombres; }
    QComboBox *codigos() const { return m_codigos; }

Q_SIGNALS:
    // A pick in either list (also when code sets the position).
    void cambio();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void enPaso(QComboBox *origen, QComboBox *otro);

    QComboBox *m_nombres;
    QComboBox *m_codigos;
    std::function<void()> m_enter;
};

} // namespace ui
} // namespace norvane
