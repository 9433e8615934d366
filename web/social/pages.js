// Our own stand-ins for the social networks' hosting pages (the networks'
// real pages, keys and accounts are not part of this project). Each answers
// the game's page calls the way its network's page does: later, through the
// callbacks the game put on `window`. The address picks the network
// (?network=vk, ok, fb, mm or fs) and may say how a payment ends (?pay=deny, or
// ?pay=never for a window that is never answered).
// The browser tests run it in the networks' test program's page and, put
// before the game's own script, in the game's page.
// Every call the game made is kept in window.socialPageCalls.
(function () {
  var query = new URLSearchParams(window.location.search);
  var network = query.get('network') || 'vk';
  var payment = query.get('pay') || 'confirm';
  window.socialPageCalls = [];

  // A user of the test network and its friends: two who play, one who does not.
  var me = { id: 1001, first_name: 'Test', last_name: 'Player', sex: 1 };
  var friends = [
    { id: 2001, first_name: 'Ada', last_name: 'Playing', sex: 1 },
    { id: 2002, first_name: 'Bo', last_name: 'Playing', sex: 2 },
    { id: 2003, first_name: 'Cy', last_name: 'Watching', sex: 2, deactivated: 'deleted' },
    { id: 2004, first_name: 'Di', last_name: 'Watching', sex: 1 }
  ];
  var playing = friends.slice(0, 2);

  function later(name) {
    var args = Array.prototype.slice.call(arguments, 1);
    setTimeout(function () {
      if (typeof window[name] === 'function') window[name].apply(window, args);
    }, 5);
  }
  function page(name, fn) {
    window[name] = function () {
      var args = Array.prototype.slice.call(arguments);
      window.socialPageCalls.push({ name: name, args: args });
      return fn.apply(window, args);
    };
  }

  // The network this page is and the launch parameters it hands the game.
  window.socialLaunch = function () { return { network: network, launch: {} }; };

  if (network === 'vk') {
    page('connectToVk', function () { later('vkConnected'); });
    page('getCurrentUserInfoVk', function () { later('vkUserInfoGot', me); });
    page('getAppPermissionsVk', function () { later('vkAppPermissionsGot', 2 + 4 + 8192); });
    // The friends who play come in two pages, as the network pages long lists.
    page('getAppFriendsVk', function () {
      later('vkAppFriendsGot', playing.slice(0, 1), false);
      setTimeout(function () { later('vkAppFriendsGot', playing.slice(1), true); }, 10);
    });
    page('getFriendsVk', function () { later('vkFriendsGot', friends); });
    // ?pay=never: the window stays open, as a player who walked away leaves it.
    page('showPaymentVk', function () {
      if (payment !== 'never') later(payment === 'deny' ? 'vkPaymentDenied' : 'vkPaymentConfirmed');
    });
  } else if (network === 'ok') {
    var okUser = function (u) {
      return { uid: String(u.id), first_name: u.first_name, last_name: u.last_name,
               name: u.first_name + ' ' + u.last_name, gender: u.sex === 1 ? 'female' : 'male',
               pic128x128: 'https://i.test.example/stub_128x128.gif' };
    };
    page('connectToOK', function () { later('okConnected'); });
    page('getCurrentUserInfo', function () { later('okUserInfoGot', okUser(me)); });
    page('getAppFriends', function () { later('okAppFriendsGot', playing.map(okUser), true); });
    page('getFriends', function () {
      var all = friends.filter(function (f) { return !f.deactivated; }).map(okUser);
      later('okFriendsGot', all.slice(0, 2), false);
      setTimeout(function () { later('okFriendsGot', all.slice(2), true); }, 10);
    });
    page('showPayment', function () { later(payment === 'deny' ? 'okPaymentDenied' : 'okPaymentConfirmed'); });
  } else if (network === 'fb') {
    var fbUser = function (u) {
      return { id: String(u.id), first_name: u.first_name, last_name: u.last_name,
               name: u.first_name + ' ' + u.last_name, gender: u.sex === 1 ? 'female' : 'male',
               picture: { data: { url: 'https://i.test.example/' + u.id + '.png', is_silhouette: false } } };
    };
    // The player grants the friends' list; the connection's answer says so.
    page('connectToFB', function () {
      later('fbConnected', { data: [{ permission: 'user_friends', status: 'granted' },
                                    { permission: 'public_profile', status: 'granted' }] });
    });
    page('getCurrentUserInfoFb', function () { later('fbUserInfoGot', fbUser(me)); });
    page('getAppFriendsFb', function () { later('fbAppFriendsGot', playing.map(fbUser)); });
    // The friends the player may invite: those who do not play yet.
    page('getInvitableFriendsFb', function () {
      later('fbInvitableFriendsGot', friends.slice(2).filter(function (f) { return !f.deactivated; }).map(fbUser));
    });
    page('showPaymentFb', function () { later(payment === 'deny' ? 'fbPaymentError' : 'fbPaymentConfirmed'); });
  } else if (network === 'mm') {
    var mmUser = function (u) {
      return { uid: String(u.id), first_name: u.first_name, last_name: u.last_name, sex: u.sex === 1 ? 1 : 0,
               has_pic: 1, pic_128: 'https://i.test.example/mm/' + u.id + '_128.jpg' };
    };
    page('connectToMM', function () { later('mmConnected'); });
    // No request data came with the launch: the hash is empty.
    page('readHashMM', function () { later('mmHashRead', { hash: '' }); });
    // The player has no picture of their own (nothing for the game page to fetch).
    page('getCurrentUserInfoMM', function () {
      var user = mmUser(me);
      user.has_pic = 0;
      later('mmUserInfoGot', user);
    });
    page('getAppFriendsMM', function () { later('mmAppFriendsGot', playing.map(mmUser), true); });
    // The network leaves deleted accounts out; the rest come in two pages.
    page('getAllFriendsMM', function () {
      var all = friends.filter(function (f) { return !f.deactivated; }).map(mmUser);
      later('mmFriendsGot', all.slice(0, 2), false);
      setTimeout(function () { later('mmFriendsGot', all.slice(2), true); }, 10);
    });
    page('showPaymentMM', function () {
      if (payment !== 'never') later(payment === 'deny' ? 'mmPaymentDenied' : 'mmPaymentSucceeded');
    });
  } else if (network === 'fs') {
    var fsUser = function (u) {
      return { user_id: String(u.id), user_name: u.first_name, user_lastname: u.last_name, sex: u.sex === 1 ? 'w' : 'm',
               photo_97: 'https://i.test.example/fs/' + u.id + '_97.jpg' };
    };
    // The users come keyed by their ids, as the network's lists do.
    var fsUsers = function (list) {
      var keyed = {};
      list.forEach(function (u) { keyed[String(u.id)] = fsUser(u); });
      return keyed;
    };
    // The connection's answer names the application.
    page('connectToFS', function () { later('fsConnected', '777'); });
    // The player has the network's "no photo" picture, which is none of theirs.
    page('getCurrentUserInfoFs', function () {
      var user = fsUser(me);
      user.photo_97 = 'https://i.test.example/fs/nophoto_97.png';
      later('fsUserInfoGot', user);
    });
    page('getAppFriendsFs', function () { later('fsAppFriendsGot', fsUsers(playing)); });
    page('getFriendsFs', function () {
      later('fsFriendsGot', fsUsers(friends.filter(function (f) { return !f.deactivated; })));
    });
    page('showPaymentFs', function () {
      if (payment !== 'never') later(payment === 'deny' ? 'fsPaymentError' : 'fsPaymentConfirmed');
    });
  }
})();
