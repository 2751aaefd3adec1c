/*
 * Checks how a redirect URL is split into a provider number, a token and a state, and when such a
 * redirect is accepted. Parsing and accepting are separate steps: parse also succeeds without a
 * state, while handleSignInRedirect refuses a state this process did not issue.
 */
#include "launch/ZQLaunchArguments.h"

#include <gtest/gtest.h>

namespace {

// google gives 1, apple 2 and microsoft 3, compared exactly; the scheme is case-sensitive too. A
// missing token leaves the redirect valid with an empty token, but a missing or unknown platform
// gives none.
TEST(SignInRedirectTest, ProviderAndTokenAreReadFromTheSchemeURL)
{
    struct Case {
        const char* url;
        // No value means that parse returns nothing; the token column is then not compared.
        std::optional<int> provider;
        const char* token;
    };
    const Case cases[] = {
        {"dav.orlopdf://login?token=abc123&platform=apple", 2, "abc123"},
        {"dav.orlopdf://login?token=g-1&platform=google", 1, "g-1"},
        {"dav.orlopdf://login?token=m&platform=microsoft", 3, "m"},
        // No token item: no token.
        {"dav.orlopdf://login?code=9&platform=google", 1, ""},
        // The items in any order, decoded; separators inside a value stay in it.
        {"dav.orlopdf://login?platform=google&token=a%26platform%3Dapple", 1, "a&platform=apple"},
        {"dav.orlopdf://login?token=x%3Dtoken%3Dy&platform=microsoft", 3, "x=token=y"},
        {"dav.orlopdf://login?token=abc&platform=", std::nullopt, ""},
        {"dav.orlopdf://login?token=abc", std::nullopt, ""},
        {"dav.orlopdf://login?token=abc&platform=yahoo", std::nullopt, ""},
        {"dav.orlopdf://login?token=abc&platform=Google", std::nullopt, ""},
        {"other://login?token=abc&platform=google", std::nullopt, ""},
        {"DAV.ORLOPDF://login?token=abc&platform=google", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<ZQSignInRedirect> redirect = ZQSignInRedirect::parse(QString::fromUtf8(c.url));
        // Fatal on purpose: the lines below read both optionals and rely on their agreeing.
        ASSERT_EQ(redirect.has_value(), c.provider.has_value());
        if (!redirect)
            continue;
        EXPECT_EQ(redirect->provider, *c.provider);
        EXPECT_EQ(redirect->token, QString::fromUtf8(c.token));
    }
    // The state is read along with the other items and does not disturb them.
    const auto withState = ZQSignInRedirect::parse("dav.orlopdf://login?state=s1&token=t&platform=apple");
    ASSERT_TRUE(withState);
    EXPECT_EQ(withState->state, "s1");
    EXPECT_EQ(withState->token, "t");
}

// One URL has no state and the other an unknown one; both are otherwise complete, so the state is
// what decides.
TEST(SignInRedirectTest, NoRedirectIsTakenWithoutAStateThisProcessIssued)
{
    for (const char* url : {"dav.orlopdf://login?token=abc&platform=google",
                            "dav.orlopdf://login?state=forged&token=abc&platform=apple"})
        EXPECT_FALSE(handleSignInRedirect(QString::fromUtf8(url))) << url;
}

}  // namespace
