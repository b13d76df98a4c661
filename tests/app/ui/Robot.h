#pragma once

// Drives the modal windows of the shell in widget tests: each expected
// window gets its step when it opens.

#include "app/ui/VentanaAyuda.h"
#include "common/Configuracion.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

namespace norvane::prueba {

class Robot : public QObject
{
public:
    using Paso = std::function<void(QWidget *)>;

    Robot()
    {
        connect(&m_reloj, &QTimer::timeout, this, &Robot::mirar);
        m_reloj.start(15);
    }
    // When the modal window named ventana is active, run paso on it.
    Robot &cuando(const QString &ventana, Paso paso)
    {
        m_pasos.append({ventana, std::move(paso)});
        return *this;
    }
    bool terminado() const { return m_pasos.isEmpty(); }
    QString pendiente() const { return m_pasos.isEmpty() ? QString() : m_pasos.first().first; }

private:
    void mirar()
    {
        if (m_pasos.isEmpty() || m_ocupado)
            return;
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != m_pasos.first().first)
            return;
        m_ocupado = true;
        const auto paso = m_pasos.takeFirst();
        paso.second(w);
        m_ocupado = false;
    }

    QTimer m_reloj;
    QList<QPair<QString, Paso>> m_pasos;
    bool m_ocupado = false;
};

inline void escribirEn(QWidget *ventana, const char *caja, const QString &texto)
{
    auto *c = ventana->findChild<QLineEdit *>(QString::fromLatin1(caja));
    c->setFocus();
    c->setText(texto);
}

inline void pulsar(QWidget *ventana, const char *boton)
{
    ventana->findChild<QPushButton *>(QString::fromLatin1(boton))->click();
}

// The login as an operator types it: code, password, Enter.
inline Robot::Paso ingresarComo(const QString &usuario, const QString &clave)
{
    return [usuario, clave](QWidget *w) {
        auto *u = w->findChild<QLineEdit *>(QStringLiteral("txtUsuario"));
        auto *c = w->findChild<QLineEdit *>(QStringLiteral("txtClave"));
        u->setFocus();
        u->selectAll();
        QTest::keyClicks(u, usuario);
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, clave);
        QTest::keyClick(c, Qt::Key_Return);
    };
}

// The first administrator's form, filled and accepted.
inline Robot::Paso registrarAdministrador(const QString &codigo, const QString &nombre,
                                          const QString &municipio)
{
    return [=](QWidget *w) {
        escribirEn(w, "txtUsuario", codigo);
        escribirEn(w, "txtNombre", nombre);
        escribirEn(w, "txtClave", QStringLiteral("Clave1"));
        escribirEn(w, "txtClaveConf", QStringLiteral("Clave1"));
        escribirEn(w, "txtMunicipio", municipio);
        pulsar(w, "BtnAceptar");
    };
}

// F1 pressed where the window's focus is: the text of the help page it
// opens over that window (empty when none opens); the help is closed again.
inline QString ayudaConF1(QWidget *ventana)
{
    QWidget *foco = ventana->focusWidget() ? ventana->focusWidget() : ventana;
    QTest::keyClick(foco, Qt::Key_F1);
    auto *ayuda = ventana->findChild<VentanaAyuda *>();
    if (!ayuda)
        return {};
    const QString texto = ayuda->findChild<QTextBrowser *>()->toPlainText();
    ayuda->close();
    return texto;
}

// A PostgreSQL server nobody answers at (port 1 on loopback).
inline Configuracion servidorQueNoResponde()
{
    Configuracion cfg;
    cfg.motor = Motor::PostgreSQL;
    cfg.NombreDSN = QStringLiteral("rips");
    cfg.servidor = QStringLiteral("127.0.0.1");
    cfg.puerto = 1;
    cfg.UsuarioBD = QStringLiteral("norvane");
    return cfg;
}

} // namespace norvane::prueba
