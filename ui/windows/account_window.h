// The account window: joining the club of the account service, logging in and out, keeping the
// log-in in the user file, the account's results, the account top ten, points and their transfer,
// the own profile and the best player's. Requests run as jobs of the caller's AccountRequests, one
// at a time, while the window goes on painting; a failed one shows "No Connect" where its answer
// would be.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/jobs/job_slot.h"
#include "ui/windows/account_data.h"
#include "ui/windows/account_requests.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/message_boxes.h"

namespace kavra {

class FileSystem;
class AccountPage;

// What the account window asks of its owner, which outlives it.
class AccountOwner {
public:
    virtual ~AccountOwner() = default;
    // The account service's jobs, which the window runs off the UI thread.
    virtual const AccountRequests& Requests() const = 0;
    // Keeps the log-in (the nick and the ciphered password) in the user file, or removes the file;
    // false when that failed.
    virtual bool KeepLogIn(const std::string& nick, const std::string& cipheredPassword) = 0;
    virtual bool ForgetLogIn() = 0;
    // Today's date in the short date format, for a new account.
    virtual std::string Today() const = 0;
    // A message box or notice; it returns at once and `answered` runs when it is closed.
    virtual void Message(MessageKind kind, const QString& text, MessageAnswered answered) = 0;
    // Opens the profile editor over the window; `closed` runs when it is gone.
    virtual void EditProfile(std::function<void()> closed) = 0;
    // The services' page on how points are earned on them; empty when they announce none.
    virtual QString PointsPage() const = 0;
    // Whether a rated account session is running: the account cannot be changed then.
    virtual bool SessionRunning() const = 0;
};

inline constexpr int kAccountPages = 6;

class AccountWindow : public AuxWindow {
    Q_OBJECT

public:
    // ShowAccount: opens on page 1 and starts reading what the pages show. `fromGameStart` allows
    // choosing "Play global rating". The owner outlives the window.
    AccountWindow(const Words& words, AccountData& account, AccountOwner& owner, bool fromGameStart,
                  const AuxLook& look, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return pages_; }
    QLineEdit* NickField() const { return nick_; }
    QLineEdit* PasswordField() const { return password_; }
    QLineEdit* CityField() const { return city_; }
    QLineEdit* EMailField() const { return email_; }
    QComboBox* ContinentList() const { return continent_; }
    QComboBox* CountryList() const { return country_; }
    QLineEdit* CountryField() const { return countryShown_; }
    QComboBox* SexList() const { return sex_; }
    QCheckBox* HidePassword() const { return hidePassword_; }
    QCheckBox* PlayGlobalRating() const { return globalRating_; }
    CardsButton* CreateButton() const { return create_; }
    CardsButton* LogInButton() const { return logIn_; }
    CardsButton* SaveButton() const { return save_; }
    CardsButton* DeleteButton() const { return delete_; }
    QSpinBox* TransferAmount() const { return amount_; }
    QLineEdit* TransferRecipient() const { return recipient_; }
    CardsButton* TransferButton() const { return transfer_; }
    QLabel* MembersLabel() const { return members_; }
    // The texts a page shows in its rows (results, top ten, profiles), for tests and the screenshot.
    QStringList PageRows(int page) const;
    // The star picture of the state ("StarR0", "StarY0", "StarG0").
    QString StarName() const;

    void CreateAccount();
    void LogInOrOut();
    void SaveUserFile();
    void DeleteUserFileClicked();
    void TransferClicked();
    void AddPointsClicked();
    // The pointer passed over the picture area of page 1 (Save may be enabled after that).
    void PointerOverPicture();
    // Clicks on the best player's contact row `row` (0 = About ... 11 = YouTube) of page 6.
    void PresidentRowClicked(int row);
    // A request is under way: the buttons that start one do nothing meanwhile.
    bool Busy() const { return requests_.Busy(); }

signals:
    void StateChanged();
    // A request's answer has been shown.
    void Answered();
    // Open this web page in the person's browser.
    void PageWanted(const QString& url);

private:
    friend class AccountPage;
    void BuildPage1();
    void BuildPage1Buttons();
    void BuildPage4();
    void ConnectPage1();
    void ConnectRefresh();
    void StartReading();
    CardsButton* PageButton(QWidget* page, const char* key, const QRect& geometry);
    // Runs a job of the account service; false when another one is still under way.
    template <typename Result>
    bool Request(Job<Result> job, std::function<void(Result)> done);
    void ReadPages(std::vector<AccountPart> parts);
    void Apply(const AccountPages& pages);
    AccountLogin Login() const;
    std::string BestNick() const;
    void FillPage1();
    void UpdatePage1Controls();
    void ContinentChosen(int index);
    void CountryChosen(int index);
    void RefreshResults();
    void RefreshTopTen();
    void RefreshPoints();
    void Notice(const QString& text);
    void Redraw();
    QString Word(const char* key) const;

    const Words& words_;
    AccountData& account_;
    AccountOwner& owner_;
    bool fromGameStart_ = false;
    bool pointerWasOverPicture_ = false;
    bool filling_ = false;
    int memberCount_ = 0;
    bool memberCountRead_ = false;

    QTabWidget* pages_ = nullptr;
    std::array<AccountPage*, kAccountPages> page_{};
    QLineEdit* nick_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* city_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* countryShown_ = nullptr;
    QLineEdit* registration_ = nullptr;
    QComboBox* continent_ = nullptr;
    QComboBox* country_ = nullptr;
    QComboBox* sex_ = nullptr;
    QCheckBox* hidePassword_ = nullptr;
    QCheckBox* globalRating_ = nullptr;
    CardsButton* create_ = nullptr;
    CardsButton* logIn_ = nullptr;
    CardsButton* save_ = nullptr;
    CardsButton* delete_ = nullptr;
    QLabel* members_ = nullptr;
    std::array<QLabel*, 4> lamps_{};  // nick, city, password, e-mail
    QSpinBox* amount_ = nullptr;
    QLineEdit* recipient_ = nullptr;
    CardsButton* transfer_ = nullptr;
    CardsButton* addPoints_ = nullptr;
    std::array<CardsButton*, kAccountPages> refresh_{};
    JobSlot requests_;
};

// The rating as page 2 shows it: three decimals with "," as the mark.
QString AccountRatingText(double rating);
// The height of the points digits: smaller as the number grows.
int PointsFontHeight(int points);

}  // namespace kavra
