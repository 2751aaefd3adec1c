#pragma once

#include <QApplication>

#include <memory>

class ZQApplicationDelegate;

// The class of the application object. Its two properties carry no behaviour of their own.
class ZQApplication : public QApplication {
    Q_OBJECT
public:
    ZQApplication(int& argc, char** argv);

    bool userAttentionDisabled() const { return m_userAttentionDisabled; }
    void setUserAttentionDisabled(bool disabled) { m_userAttentionDisabled = disabled; }

    std::shared_ptr<ZQApplicationDelegate> adelegate() const { return m_adelegate.lock(); }
    void setAdelegate(std::weak_ptr<ZQApplicationDelegate> delegate) { m_adelegate = std::move(delegate); }

private:
    bool m_userAttentionDisabled = false;
    std::weak_ptr<ZQApplicationDelegate> m_adelegate;
};
