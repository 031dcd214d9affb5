// The sign-in screens of the menu: every error message, registration with the free-name check,
// automatic sign-in with the kept session, sign-out and the choice window.
#include <gtest/gtest.h>

#include "account/account.hpp"
#include "account/cloud_authorization.hpp"
#include "account/cloud_connection.hpp"
#include "account/cloud_registration.hpp"
#include "account/error_manager.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/services/scripted_services.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/widgets.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// Drives the menu's sign-in screens against a scripted cloud service and checks what the player
// sees, what the credential store keeps and what the service holds. The fixture installs the
// scripted services before a test opens the menu; the screen tests then type, click and run frames
// so that the answers can arrive. CloudConnection::User and PlayerDispatch are static state, so a
// test that imitates a new start clears them itself before the menu loads again. The table gives
// the text for codes -1 to 78, and its last three rows are codes outside that range, which share
// the default text.
const std::pair<int, const char*> kMessages[] = {
    {-1, "Нереализованный!"},
    {0, "Никто!"},
    {1, "Отказ! Попробуйте позже!"},
    {2, "Недействительный специальный токен!"},
    {3, "Несоответствие пользовательского токена!"},
    {4, "Неверные учетные данные!"},
    {5, "Пользователь отключён!"},
    {6, "Учётная запись существует с другими данными!"},
    {7, "Операция не разрешена!"},
    {8, "Эта почта уже используется!"},
    {9, "Требуется недавний вход!"},
    {10, "Учетные данные уже используются!"},
    {11, "Неверный адрес электронной почты!"},
    {12, "Неправильный пароль"},
    {13, "Слишком много запросов! Попробуйте позже!"},
    {14, "Пользователь не найден"},
    {15, "Пользователь уже в игре"},
    {16, "Нет такого провайдера!"},
    {17, "Неверный токен пользователя!"},
    {18, "Срок действия токена пользователя истек!"},
    {19, "Ошибка сетевого запроса!"},
    {20, "Неверный ключ API!"},
    {21, "Приложение не авторизовано!"},
    {22, "Несоответствие пользователей!"},
    {23, "Слабый пароль!"},
    {24, "Пользователь не вошел в систему!"},
    {25, "Api недоступен!"},
    {26, "Код действия с истекшим сроком действия!"},
    {27, "Неверный код действия!"},
    {28, "Недействительные данные сообщения!"},
    {29, "Неправильный номер телефона!"},
    {30, "Отсутствует номер телефона!"},
    {31, "Неверный адрес электронной почты получателя!"},
    {32, "Неверный отправитель!"},
    {33, "Неверный проверочный код!"},
    {34, "Недействительный идентификатор подтверждения!"},
    {35, "Отсутствует код подтверждения!"},
    {36, "Отсутствует идентификатор подтверждения!"},
    {37, "Отсутствует почта!"},
    {38, "Отсутствует пароль!"},
    {39, "Квота превышена!"},
    {40, "Повторите попытку аутентификации телефона!"},
    {41, "Сессия истекла!"},
    {42, "Приложение не проверено!"},
    {43, "Ошибка проверки приложения!"},
    {44, "Ошибка проверки Captcha!"},
    {45, "Недействительные учетные данные приложения!"},
    {46, "Отсутствуют учетные данные приложения!"},
    {47, "Неверный идентификатор клиента!"},
    {48, "Недействительный код продолжения!"},
    {49, "Отсутствует URL продолжения!"},
    {50, "Ошибка связки ключей!"},
    {51, "Отсутствует токен API!"},
    {52, "Отсутствует идентификатор пакета !"},
    {53, "Уведомление не отправлено!"},
    {54, "Неавторизованный домен!"},
    {55, "Веб-контекст уже представлен!"},
    {56, "Веб-контекст отменен!"},
    {57, "Динамическая ссылка не активирована!"},
    {58, "Отменено!"},
    {59, "Недействительный идентификатор поставщика!"},
    {60, "Внутренняя веб-ошибка!"},
    {61, "Интернет-магазин не поддерживается!"},
    {62, "Несоответствие идентификатора арендатора!"},
    {63, "Неподдерживаемая операция арендатора!"},
    {64, "Недействительный домен ссылки!"},
    {65, "Отклоненные учетные данные!"},
    {66, "Номер телефона не найден!"},
    {67, "Недействительный идентификатор арендатора!"},
    {68, "Отсутствует идентификатор клиента!"},
    {69, "Отсутствует многофакторный сеанс!"},
    {70, "Отсутствует многофакторная информация!"},
    {71, "Недействительный многофакторный сеанс!"},
    {72, "Многофакторная информация не найдена!"},
    {73, "Операция, ограниченная администратором!"},
    {74, "Непроверенный адрес электронной почты!"},
    {75, "Второй фактор уже зарегистрирован!"},
    {76, "Превышено максимальное количество секундных факторов!"},
    {77, "Неподдерживаемый первый фактор!"},
    {78, "Изменение адреса электронной почты требует подтверждения!"},
    {-2, "Ошибка авторизации!"},
    {79, "Ошибка авторизации!"},
    {1000, "Ошибка авторизации!"},
};

// Both ways to a message are checked for every row: by the bare code and through a ServiceError
// that carries it.
TEST(ErrorManagerMessages, EveryCodeShowsItsMessageAndAnyOtherTheDefault) {
    for (const auto& [code, text] : kMessages) {
        EXPECT_EQ(ErrorManager::message(code), text) << code;
        // The error's own text "x" must not reach the player; the code alone picks the message.
        EXPECT_EQ(ErrorManager::messageFor(ServiceError{code, "x"}), text) << code;
    }
    // A ServiceError without a code gets the same text as an unknown code such as 79.
    EXPECT_EQ(ErrorManager::messageFor(ServiceError{}), "Ошибка авторизации!") << "a failure without a code";
}

// Holds the scripted cloud and small helpers that reach the screens by their path below the
// CloudSignIn object.
class SignInTest : public EngineTest {
  protected:
    std::unique_ptr<Services::Scripted> cloud;
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp has to run first because the engine is used here. The menu is not open
        // yet, so it starts with the scripted services in place.
        cloud = std::make_unique<Services::Scripted>(engine->services().useScripted());
        // The one account that exists at the start of every test of this fixture: e-mail,
        // password, display name and user id.
        cloud->auth.addAccount("strelok@zona.ru", "monolit42", "Стрелок", "uidStrelok");
    }
    // Serves as the first start and, when called again, as a restart. It leaves
    // CloudConnection::User and the kept credentials as they are, so the caller decides what the
    // new start finds.
    void openMenu() {
        engine->loadSceneNow("Menu");
        frames(2);
    }
    // Reports a missing object with its path. EXPECT is used because ASSERT would return from the
    // function without a value, which works only in void functions.
    GameObject* at(const std::string& path) {
        GameObject* o = scene().find("CloudSignIn/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Looks at the whole chain of parents, so a panel inside a hidden screen counts as hidden even
    // when its own flag is on.
    bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }
    // Replaces the whole content of the field at once. What was typed stays there until the next
    // call for that field, and the tests below rely on this between attempts.
    void type(const std::string& field, const std::string& text) {
        at(field)->getComponent<TextInput>()->text = text;
    }
    // Press and release come in the same frame. Work that waits for the service needs frames()
    // after the click before its result can be checked.
    void click(const std::string& button) {
        Button* b = at(button)->getComponent<Button>();
        b->press();
        b->release();
    }
    std::string error() { return at("Error")->getComponent<Text>()->text; }
    template <class T>
    T& root() {
        // Takes a component from the CloudSignIn object itself, for state that has no widget to
        // show it.
        return *scene().find("CloudSignIn")->getComponent<T>();
    }
};

// Runs the failing attempts one after another on the same open form and ends with a good one, so
// it also shows that a failure does not block the next try.
TEST_F(SignInTest, WithoutKeptCredentialsTheChoiceShowsAndAWrongPasswordStaysWithItsMessage) {
    openMenu();
    EXPECT_TRUE(shown("Choice"));
    EXPECT_FALSE(shown("Login"));
    click("Choice/LoginButton");
    EXPECT_TRUE(shown("Login"));
    EXPECT_FALSE(shown("Choice"));
    struct Case {
        const char* what;
        std::string email, password;
        // Two levels: an empty outer value scripts nothing and the service judges the input
        // itself; a set outer value with an empty inner one is a failure without a code.
        std::optional<std::optional<int>> scripted;  // a failure the service is told to give
        const char* message;
    };
    // The first three rows fail because of what is typed. The last two use correct credentials, so
    // only the scripted failure can stop them: 19 gives the network text, and std::optional<int>()
    // sets the outer value alone and gives the default text.
    const Case cases[] = {
        {"wrong password", "strelok@zona.ru", "wrong", std::nullopt, "Неправильный пароль"},
        {"unknown e-mail", "nobody@zona.ru", "monolit42", std::nullopt, "Пользователь не найден"},
        {"no e-mail", "", "monolit42", std::nullopt, "Отсутствует почта!"},
        {"network", "strelok@zona.ru", "monolit42", std::optional<int>(19), "Ошибка сетевого запроса!"},
        {"no code", "strelok@zona.ru", "monolit42", std::optional<int>(), "Ошибка авторизации!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued before the click so that the coming sign-in meets it. The dereference strips the
        // outer level and leaves the code, or no code.
        if (c.scripted) cloud->auth.failures.push_back(*c.scripted);
        type("Login/Email", c.email);
        type("Login/Password", c.password);
        click("Login/Submit");
        frames(2);
        EXPECT_EQ(error(), c.message);
        EXPECT_TRUE(shown("Login"));
        EXPECT_EQ(at("Login/Password")->getComponent<TextInput>()->text, c.password)
            << "the typed text stays";
        // A failed attempt must leave neither a signed-in user nor anything in the credential
        // store, or the next start would try to use it.
        EXPECT_FALSE(CloudConnection::User);
        EXPECT_TRUE(cloud->credentials.values().empty());
    }
    type("Login/Password", "monolit42");
    click("Login/Submit");
    frames(2);
    ASSERT_TRUE(CloudConnection::User);
    EXPECT_EQ(CloudConnection::User->userId, "uidStrelok");
    // The successful sign-in also clears the message left by the last failed case.
    EXPECT_EQ(error(), "");
    EXPECT_FALSE(shown("Login"));
    EXPECT_TRUE(shown("AccountBar"));
    // The profile belongs to the main window and not to CloudSignIn, so at() cannot reach it.
    EXPECT_EQ(scene().find("Canvas/MainWindow/Profile/Uid")->getComponent<Text>()->text, "uidStrelok");
    // The credential store keeps the e-mail and a session token, never the password.
    EXPECT_EQ(cloud->credentials.get("email"), "strelok@zona.ru");
    EXPECT_TRUE(cloud->credentials.get("token"));
    EXPECT_FALSE(cloud->credentials.get("password"));
    // Compares values and not names, so the password would be found under any other key too.
    for (const auto& [k, v] : cloud->credentials.values()) EXPECT_NE(v, "monolit42") << k;
}

// Follows one session through three starts: made by hand, resumed from the kept token, and refused
// after sign-out has revoked it.
TEST_F(SignInTest, KeptCredentialsSignInAtStartAndSignOutRevokesThemAndShowsTheChoice) {
    openMenu();
    click("Choice/LoginButton");
    type("Login/Email", "strelok@zona.ru");
    type("Login/Password", "monolit42");
    click("Login/Submit");
    frames(2);
    // Copied now because sign-out empties the store, while the revocation check and the last part
    // still need the old token.
    const std::string token = *cloud->credentials.get("token");
    // Filled after the first sign-in, so these numbers can reach the game only through the fetch
    // of the second start.
    cloud->database.tree = json::parse(R"({"uidStrelok": {"exp": 77, "money": 0, "bolt": 0, "coins": 3}})");

    // The next start: signed in with the kept session, the choice never shows.
    CloudConnection::User.reset();
    // Cleared so that the 77 checked below must come from the database and not from the first
    // sign-in.
    PlayerDispatch::exp = 0;
    openMenu();
    // Checked before the sign-in is given time to finish: the choice must not flash up while the
    // kept session is being tried.
    EXPECT_FALSE(shown("Choice"));
    frames(3);
    ASSERT_TRUE(CloudConnection::User);
    EXPECT_EQ(CloudConnection::User->displayName, "Стрелок");
    EXPECT_EQ(scene().find("Canvas/MainWindow/Profile/Nick")->getComponent<Text>()->text, "Стрелок");
    EXPECT_EQ(PlayerDispatch::exp, 77);
    EXPECT_EQ(PlayerDispatch::coins, 3);
    EXPECT_TRUE(shown("AccountBar"));
    EXPECT_EQ(at("Login/Email")->getComponent<TextInput>()->text, "strelok@zona.ru");
    // The e-mail can be filled in from the store, but the password was not kept, so its field
    // stays empty.
    EXPECT_EQ(at("Login/Password")->getComponent<TextInput>()->text, "");

    click("AccountBar/Logout");
    // These checks run before any frame has passed, so sign-out has to clear the store, the user
    // and the progress within the click itself.
    EXPECT_TRUE(cloud->credentials.values().empty());
    EXPECT_FALSE(cloud->auth.currentUser());
    EXPECT_EQ(PlayerDispatch::exp, 0);
    EXPECT_FALSE(cloud->auth.sessions.count(token)) << "the session was revoked";
    frames(2);  // the scene reloads
    EXPECT_TRUE(shown("Choice"));

    // A kept session the service no longer honours: the player is asked to sign in again.
    cloud->credentials.set("email", "strelok@zona.ru");
    // The revoked token is put back by hand, as if the store had kept it after the session ended.
    cloud->credentials.set("token", token);
    openMenu();
    frames(2);
    EXPECT_TRUE(shown("Choice"));
    // This is the text of code 17 in the table above.
    EXPECT_EQ(error(), "Неверный токен пользователя!");
    // The refused token is dropped, so a later start does not try it again.
    EXPECT_FALSE(cloud->credentials.get("token"));
}

// Walks one open form through a taken name, unusable names, a taken e-mail, a failed display name
// and at last a success. Each step changes only the fields it needs, so the password secret99
// serves all of them.
TEST_F(SignInTest, RegistrationChecksTheNameRecordsItCreatesTheAccountAndRestartsSignedIn) {
    openMenu();
    click("Choice/RegisterButton");
    ASSERT_TRUE(shown("Register"));
    cloud->database.tree = json::parse(R"({"UserNames": {"Стрелок": true}})");

    // A taken name: the notice for 2 s, the flag clear after 0.5 s, nothing created.
    type("Register/Name", "Стрелок");
    type("Register/Email", "new@zona.ru");
    type("Register/Password", "secret99");
    click("Register/Submit");
    frames(2);
    EXPECT_TRUE(shown("NameTaken"));
    // The flag and the notice run on separate clocks: after 0.6 s the flag is already clear while
    // the notice stays, and after 0.6 + 1.5 = 2.1 s the notice is gone too.
    EXPECT_TRUE(root<CloudRegistration>().isthenamealreadyexists);
    seconds(0.6f);
    EXPECT_FALSE(root<CloudRegistration>().isthenamealreadyexists);
    EXPECT_TRUE(shown("NameTaken"));
    seconds(1.5f);
    EXPECT_FALSE(shown("NameTaken"));
    EXPECT_FALSE(cloud->auth.accounts.count("new@zona.ru"));
    // The lookup fetched that one name only.
    for (const std::string& p : cloud->database.readPaths) EXPECT_EQ(p, "UserNames/Стрелок");

    // Names that cannot be keys are refused before anything is fetched or written.
    for (const char* bad : {"", "a.b", "x/y", "$", "[1]", "#tag"}) {
        // Counted anew for each name, so a single read or write caused by the click shows up as a
        // difference.
        const size_t reads = cloud->database.readPaths.size(), writes = cloud->database.writePaths.size();
        type("Register/Name", bad);
        click("Register/Submit");
        frames(2);
        EXPECT_EQ(error(), CloudRegistration::kBadName) << bad;
        EXPECT_EQ(cloud->database.readPaths.size(), reads) << bad;
        EXPECT_EQ(cloud->database.writePaths.size(), writes) << bad;
    }

    // The e-mail is taken: the name has been recorded all the same.
    cloud->auth.addAccount("taken@zona.ru", "whatever1", "Кто-то", "uidTaken");
    type("Register/Name", "Меченый");
    type("Register/Email", "taken@zona.ru");
    click("Register/Submit");
    frames(3);
    EXPECT_EQ(error(), "Эта почта уже используется!");
    // The name is written before the account is created, and the failure does not take it back.
    EXPECT_EQ(cloud->database.tree["UserNames"]["Меченый"], true);
    EXPECT_TRUE(shown("Register"));

    // The display name cannot be set: the account exists without one.
    // (That name is now taken, as a second attempt with it would find.)
    cloud->auth.failDisplayName = true;
    type("Register/Name", "Второй");
    type("Register/Email", "second@zona.ru");
    click("Register/Submit");
    frames(3);
    // This text is not in the code table; it belongs to the registration itself.
    EXPECT_EQ(error(), "Ошибка создания профиля!");
    EXPECT_TRUE(cloud->auth.accounts.count("second@zona.ru"));
    // Must be switched off before the next attempt, which needs the display name to be set.
    cloud->auth.failDisplayName = false;

    // A free name: account, display name, kept session, restart, signed in automatically.
    type("Register/Name", "Шрам");
    type("Register/Email", "scar@zona.ru");
    click("Register/Submit");
    frames(3);
    ASSERT_TRUE(cloud->auth.accounts.count("scar@zona.ru"));
    EXPECT_EQ(cloud->auth.accounts["scar@zona.ru"].displayName, "Шрам");
    EXPECT_EQ(cloud->database.tree["UserNames"]["Шрам"], true);
    EXPECT_EQ(cloud->credentials.get("email"), "scar@zona.ru");
    EXPECT_FALSE(cloud->credentials.get("password"));
    // Cleared before the menu reloads, so the user found afterwards can come only from the
    // automatic sign-in.
    CloudConnection::User.reset();
    seconds(0.4f);  // Restart reloads the menu, which signs in with what was kept
    frames(3);
    ASSERT_TRUE(CloudConnection::User);
    EXPECT_EQ(CloudConnection::User->email, "scar@zona.ru");
    EXPECT_EQ(CloudConnection::User->displayName, "Шрам");
    EXPECT_FALSE(shown("Choice"));
    EXPECT_FALSE(shown("Register"));

    // The new profile holds its name and currencies, so what the player earns before the first
    // game (a bolt from the menu's advert) reads back at the next start.
    const std::string uid = CloudConnection::User->userId;
    const json node = cloud->database.tree[uid];
    EXPECT_EQ(node.value("name", ""), "Шрам");
    // A missing key would read as -1, so a 0 proves that the field was really written.
    for (const char* key : {"exp", "money", "bolt", "coins"}) EXPECT_EQ(node.value(key, -1), 0) << key;
    // Changes the stored profile directly while the game's own count is set to 0; the 1 at the end
    // can then come only from the fetch at the new start.
    cloud->database.tree[uid]["bolt"] = 1;
    PlayerDispatch::bolt = 0;
    CloudConnection::User.reset();
    openMenu();
    frames(3);
    ASSERT_TRUE(CloudConnection::User);
    EXPECT_EQ(PlayerDispatch::bolt, 1);
}

}  // namespace
}  // namespace pustosh::test
