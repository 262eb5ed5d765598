#include "app/LaunchKeys.h"

namespace zr {
namespace {

// Generated once from a cryptographic random source and fixed since: the server's copy must
// match byte for byte. Quote and backslash were left out so the strings survive any config file.
constexpr std::array<std::string_view, kLaunchKeyCount> kLaunchKeys = {
    "'1y)^y(&#x,pyIDXO)VcLQXL<JECyNdG$M?F5ry>MtHrLuR70yH'+q`jUeLz",
    "ZQQH-xHj^h6lvHoTN<__()'5*o7)oQ;Vn;o~EH3NO*`.T`:bvV{w%n})Z",
    "?1~C)%:Z5E<!<vXha}Yw=75^A&5VbV1oiQA]M9]@'+3~@hXik4`Qz#ZHQt=^3'",
    "a`4vy_|i:sD(XGkrE$Xp^Oc-zKjDRT!Ta)L5&}?*e6J%o7.IK<D2XAagM{MKY1",
    "-&|b^dt%>#r$*G`?^?_f4'LK^)&LkWio<rjX+I[wWcka)(VSmkO/6CYB'/>",
    "6n<:V}O:%WBhVDF/&>!:aw9=LB?1|KE$-%LOnPPy[{v=@OA{1Udqv8d",
    "E@O/r}&wl}_*>ZsUuFA`^Hqf[,^)]?Q@Z3geL&EM&&0DPq<{RsX/7'8IdcM`",
    "}%^O;;}zCk[Bj)NfCXQ=>OH4dVjd%;t4!GX@T6Tak>g+<r4xMDtdw4;Yph}l|u#N/E39",
    "J+vkzQiD-Q-!9x)VWm>5nqx)[NrOJfB'o=[@CXv7ps)B@`>u`z*hQrEQ`i+",
    "F|MVi5!aY,N96>BXPRd!#(:ac>l|*YABAuaOWLs/Kf<tr-n8~BLA2Wv]{*",
};

}  // namespace

const std::array<std::string_view, kLaunchKeyCount>& LaunchKeys() {
    return kLaunchKeys;
}

}  // namespace zr
