#include "ui/picture_messages.h"

#include <string>

namespace kavex {

std::string ExportFailureReason(ExportStatus status) {
  switch (status) {
    case ExportStatus::Written:
      return {};
    case ExportStatus::NoLines:
      return "図に描く線がありません。";
    case ExportStatus::NoFont:
      return "タイトルを描く日本語のフォントが見つかりません。タイトルを空にすると保存できます。";
    case ExportStatus::TooLarge:
      return "画像の幅は 16 から " + std::to_string(kMaxExportWidth) + " ピクセルまでです。";
    case ExportStatus::WriteFailed:
      return "ファイルに書き込めません。保存先のフォルダーがあるか、ほかのアプリケーションで"
             "開いていないかを確かめてください。元のファイルはそのままです。";
  }
  return {};
}

std::string TitleGapsNote(std::size_t missing) {
  if (missing == 0) return {};
  return "タイトルの " + std::to_string(missing) + " 文字はフォントに字形がないため、空けてあります。";
}

std::string ViewpointEditReason(ViewpointEdit edit) {
  switch (edit) {
    case ViewpointEdit::Done:
      return {};
    case ViewpointEdit::EmptyName:
      return "視点の名前を入力してください。";
    case ViewpointEdit::BadName:
      return "視点の名前にタブや改行は使えません。";
    case ViewpointEdit::NameTooLong:
      return "視点の名前は " + std::to_string(kMaxViewpointName) + " 文字までです。";
    case ViewpointEdit::NameTaken:
      return "同じ名前の視点がすでにあります。";
    case ViewpointEdit::Full:
      return "視点は " + std::to_string(kMaxViewpoints) + " 個まで保存できます。使わない視点を削除してください。";
    case ViewpointEdit::NoSuchViewpoint:
      return "その視点はもうありません。";
  }
  return {};
}

std::string ViewpointFitReason(std::string_view name, ViewpointFit fit) {
  const std::string viewpoint = "視点「" + std::string(name) + "」";
  switch (fit) {
    case ViewpointFit::Fits:
      return {};
    case ViewpointFit::NoViews:
      return viewpoint + "で見る三面図がありません（取り込んでいないか、表示していません）。";
    case ViewpointFit::CameraInside:
      return viewpoint + "のカメラは、今の三面図では建物の中にあります。カメラを建物の外へ動かしてください。";
    case ViewpointFit::NothingInFront:
      return viewpoint + "のカメラの前には、今の三面図の線がありません。カメラの位置か向きを変えてください。";
  }
  return {};
}

std::string ViewpointsFileNote(std::string_view fileName, const ViewpointsFileRead& read) {
  const std::string file = "視点のファイル " + std::string(fileName);
  const std::string kept = "このファイルは書き換えないので、今回保存する視点は次の起動には残りません。";
  switch (read.status) {
    case ViewpointsFileStatus::Read:
    case ViewpointsFileStatus::NoFile:
      return {};
    case ViewpointsFileStatus::Damaged:
      return file + " の " + std::to_string(read.unreadLines.size()) +
             " 行は読めませんでした。その行はファイルにそのまま残します。";
    case ViewpointsFileStatus::Unreadable:
      return file + " は視点のファイルとして読めません。" + kept;
    case ViewpointsFileStatus::Newer:
      return file + " は新しい版の KAVEX で書かれています。" + kept;
    case ViewpointsFileStatus::Locked:
      return file + " を開けません。" + kept;
  }
  return {};
}

}  // namespace kavex
